/*
 * Builds the hazard templates from HazardsData and registers them, and also creates three kinds of
 * object directly in a scene or under a parent: the warning sign, the props spawner and the
 * barrier. The template functions capture their record, and for the three enemies a shared tuning
 * asset, in a builder lambda that adds components and wires them by pointer. Sizes and times are
 * copied from those records onto pictures, colliders, effects and behaviour alike, so what shows
 * and what acts come from the same numbers. AddHitAnimator and the small helpers do the parts the
 * enemies have in common; the aerolito has neither tuning asset nor hit flash.
 */
#include "enemies/prefabs/HazardPrefabs.h"

#include "enemies/Aerolito.h"
#include "enemies/Barrier.h"
#include "enemies/BombBat.h"
#include "enemies/Damage.h"
#include "enemies/HyperFire.h"
#include "enemies/PropsSpawn.h"
#include "enemies/Warning.h"
#include "enemies/Zealot.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipNames.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/effects/SpriteRenderer.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "run/AnimationEvents.h"
#include "run/prefabs/Looks.h"
#include "run/prefabs/PrefabLibrary.h"

#include <memory>
#include <string>

namespace dashfall {
namespace {

// Length of the hit flash behind the "GetHit" trigger.
constexpr float kGetHitSeconds = 0.15f;
// How long one flame of the hyper fire's stream lives; its speed makes it reach the end
// of the damage zone in that time, so what burns is what shows.
constexpr float kFlameSeconds = 0.3f;

engine::GameObject& Child(engine::GameObject& parent, const char* name) {
    return parent.scene().CreateObject(name, &parent);
}

engine::GameObject& LookChild(engine::GameObject& parent, const char* name, const Look& look,
                              int sortingOrder, bool active) {
    engine::GameObject& object = Child(parent, name);
    ApplyLook(object, look, sortingOrder);
    object.SetActive(active);
    return object;
}

engine::CircleCollider2D& AddCircle(engine::GameObject& object, float radius) {
    auto& collider = object.AddComponent<engine::CircleCollider2D>();
    collider.radius = radius;
    return collider;
}

/// A particle effect that plays from every activation, its rates left to its owner.
engine::ParticleSystem& AddParticles(engine::GameObject& object, engine::Color color, float size,
                                     int sortingOrder) {
    auto& particles = object.AddComponent<engine::ParticleSystem>();
    particles.looping = true;
    particles.playOnAwake = true;
    // With both rates at zero the effect plays but emits nothing until its owner sets a rate or a
    // burst.
    particles.emission.rateOverTime = 0.0f;
    particles.emission.rateOverDistance = 0.0f;
    particles.startColor = color;
    particles.startSize = size;
    particles.colorOverLifetime = true;
    // Fades to the same colour at zero alpha; a caller that wants another end colour, as the fire
    // stream does, sets it after this call.
    particles.endColor = color.WithAlpha(0.0f);
    particles.sortingOrder = sortingOrder;
    return particles;
}

engine::Prefab BombBatPrefab(const HazardsData::BombBatData& data) {
    auto tuning = std::make_shared<const BombBatScriptable>(data.tuning);
    return engine::Prefab{
        "BombBat", false, [data, tuning](engine::GameObject& root) {
            root.tag = "BombBat";
            ApplyLook(root, data.look, kEnemySortingOrder);
            AddCircle(root, data.colliderRadius);
            auto& audio = root.AddComponent<engine::AudioSource>();
            AddHitAnimator(root);
            auto& bat = root.AddComponent<BombBat>();
            bat.m_Parent = &root;
            bat.m_BasicSettings = tuning;
            bat.m_AudioSource = &audio;
            // The template carries the tuning too: the first activation starts the cycle
            // before the set-up copies it.
            bat.m_FireRate = tuning->fireRate;
            bat.m_AntecipationTime = tuning->antecipationTime;
            // Orders 11 and 9 put the charge in front of the body and the circle behind it; both
            // are built hidden.
            bat.m_ChargeParticle = &LookChild(root, "ChargeParticle", data.chargeParticle,
                                              kEnemySortingOrder + 1, false);
            bat.m_EnergyCircle =
                &LookChild(root, "EnergyCircle", data.energyCircle, kEnemySortingOrder - 1, false);
            for (float degrees : data.gunAngles) {
                engine::GameObject& gun = Child(root, "Gun");
                const engine::Quaternion turn = engine::Quaternion::FromZ(degrees);
                gun.SetLocalRotation(turn);
                // Turning the offset by the gun's own angle puts the gun on a circle, facing
                // outwards: 90 degrees and a distance of 0.5 give (-0.5, 0).
                gun.SetLocalPosition(turn * engine::Vector3{0.0f, data.gunDistance});
                bat.m_Guns.push_back(&gun);
            }
        }};
}

engine::Prefab HyperFirePrefab(const HazardsData::HyperFireData& data) {
    auto tuning = std::make_shared<const HyperFireScriptable>(data.tuning);
    return engine::Prefab{
        "HyperFire", false, [data, tuning](engine::GameObject& root) {
            root.tag = "HyperFire";
            ApplyLook(root, data.look, kEnemySortingOrder);
            AddCircle(root, data.colliderRadius);
            auto& audio = root.AddComponent<engine::AudioSource>();
            audio.SetClip(engine::ClipNames::kFireBreath);
            AddHitAnimator(root);
            auto& fire = root.AddComponent<HyperFire>();
            fire.m_Parent = &root;
            fire.m_BasicSettings = tuning;
            fire.m_AudioSource = &audio;
            // Both pointers name the same source, so a clip set through one is the clip the other
            // plays.
            fire.m_Audio = &audio;
            fire.m_AngularVelocity = tuning->rotationSpeed;
            fire.m_MoveSpeed = tuning->moveSpeed;
            fire.m_TimeToCharge = tuning->timeToCharge;
            fire.m_InChargeMoveSpeed = tuning->inChargeMoveSpeed;
            fire.m_ChargeLifeTime = tuning->chargeDuration;
            fire.m_WarningFeedbackTime = tuning->warningFeedbackTime;

            // The mouth is the top of the trigger circle; the orb and the stream sit on it, and
            // the burning zone begins there.
            const engine::Vector3 mouth{0.0f, data.colliderRadius};

            engine::GameObject& sparksObject = Child(root, "Warning");
            auto& sparks = AddParticles(sparksObject, engine::Color{1.0f, 0.95f, 0.4f, 1.0f}, 0.12f,
                                        kEnemySortingOrder + 1);
            sparks.startLifetime = 0.4f;
            sparks.startSpeed = 1.6f;
            sparks.shape.radius = data.colliderRadius;
            sparks.maxParticles = 64;
            fire.m_Warning = &sparks;

            engine::GameObject& orbObject = Child(root, "ChargeOrb");
            orbObject.SetLocalPosition(mouth);
            auto& orb = AddParticles(orbObject, engine::Color{1.0f, 1.0f, 0.8f, 0.9f}, 0.15f,
                                     kEnemySortingOrder + 2);
            // The orb grows for as long as the warning lasts, from 0.15 to four times that, 0.6.
            // Zero speed and a tiny radius keep it at the mouth.
            orb.startLifetime = tuning->warningFeedbackTime;
            orb.startSpeed = 0.0f;
            orb.shape.radius = 0.01f;
            orb.sizeOverLifetime = true;
            orb.endSizeMultiplier = 4.0f;
            orb.simulationSpace = engine::ParticleSimulationSpace::Local;
            orb.maxParticles = 8;
            fire.m_ChargeOrb = &orb;

            engine::GameObject& streamObject = Child(root, "FireCharge");
            streamObject.SetLocalPosition(mouth);
            auto& stream = AddParticles(streamObject, engine::Color{1.0f, 0.55f, 0.1f, 0.95f}, 0.3f,
                                        kEnemySortingOrder + 1);
            stream.startLifetime = kFlameSeconds;
            // For a fireLength of 3 the speed is 3 / 0.3 = 10, and 10 units a second for 0.3
            // seconds covers 3 again.
            stream.startSpeed = data.fireLength / kFlameSeconds;
            stream.shape.type = engine::ParticleShapeType::Cone;
            stream.shape.radius = data.fireWidth * 0.2f;
            stream.shape.angle = 10.0f;
            stream.sizeOverLifetime = true;
            stream.endSizeMultiplier = 2.5f;
            stream.endColor = engine::Color{1.0f, 0.15f, 0.0f, 0.0f};
            // Local space lets flames already in flight turn with the root, as the damage box
            // does; in world space they would trail behind it while it turns.
            stream.simulationSpace = engine::ParticleSimulationSpace::Local;
            stream.maxParticles = 160;
            fire.m_FireCharge = &stream;

            // What burns: a box over the stream that hurts the player when it touches.
            engine::GameObject& zone = Child(root, "FireDamage");
            // A box is placed by its centre: a radius of 0.5 and a length of 3 put it at 2, so it
            // covers 0.5 to 3.5, from the mouth to where the flames die.
            zone.SetLocalPosition({0.0f, data.colliderRadius + data.fireLength * 0.5f});
            auto& box = zone.AddComponent<engine::BoxCollider2D>();
            box.size = {data.fireWidth, data.fireLength};
            auto& burn = zone.AddComponent<Damage>();
            burn.m_Damage = tuning->damage;
            burn.m_IsPlayer = false;
            // The box has its full length from the start, so it is built switched off and waits
            // until the fire is meant to burn.
            zone.SetActive(false);
            fire.m_FireDamage = &zone;
        }};
}

engine::Prefab ZealotPrefab(const HazardsData::ZealotData& data) {
    auto tuning = std::make_shared<const ZealotScriptable>(data.tuning);
    return engine::Prefab{
        "Zealot", false, [data, tuning](engine::GameObject& root) {
            // The tag goes on the root, while the collider and the Zealot sit on Body, so the way
            // from one to the other leads through the parent.
            root.tag = "Zealot";
            // The body turns to aim; the hint stays upright on the root.
            engine::GameObject& body = Child(root, "Body");
            ApplyLook(body, data.look, kEnemySortingOrder);
            AddCircle(body, data.colliderRadius);
            auto& audio = body.AddComponent<engine::AudioSource>();
            AddHitAnimator(body);
            auto& zealot = body.AddComponent<Zealot>();
            // m_Parent is the root and not Body: death switches it off and takes the hint away
            // together with the body.
            zealot.m_Parent = &root;
            zealot.m_BasicSettings = tuning;
            zealot.m_AudioSource = &audio;
            // As with the bat, enabling starts the first wait before the settings are copied, so
            // these fields have to hold the real pauses already.
            zealot.m_FireRate = tuning->fireRate;
            zealot.m_AntecipationTime = tuning->antecipationTime;

            engine::GameObject& aim =
                LookChild(body, "Aim", data.aim, kEnemySortingOrder - 1, false);
            // The line starts at the body's edge: a radius of 0.5 and a length of 4 put its centre
            // at 2.5, covering 0.5 to 4.5.
            aim.SetLocalPosition({0.0f, data.colliderRadius + data.aimLength * 0.5f});
            // The size from the look gives way to a strip, scale wide and aimLength long. A look
            // without a SpriteRenderer is left as it is.
            if (auto* line = aim.GetComponent<engine::SpriteRenderer>()) {
                line->size = {data.aim.scale, data.aimLength};
            }
            zealot.m_Aim = &aim;

            engine::GameObject& charge = Child(body, "Particle");
            charge.SetLocalPosition({0.0f, data.colliderRadius});
            auto& orb = AddParticles(charge, engine::Color{1.0f, 0.4f, 0.55f, 0.9f}, 0.12f,
                                     kEnemySortingOrder + 1);
            // One glow per aim, growing for exactly the aiming pause.
            orb.emission.burstCount = 1;
            // Size 0.12 grows fivefold to 0.6 during the pause. Zealot::CustomStart writes this
            // lifetime again from the settings, so a change here alone would not last.
            orb.startLifetime = tuning->antecipationTime;
            orb.startSpeed = 0.0f;
            orb.shape.radius = 0.01f;
            orb.sizeOverLifetime = true;
            orb.endSizeMultiplier = 5.0f;
            orb.simulationSpace = engine::ParticleSimulationSpace::Local;
            orb.maxParticles = 4;
            // The effect has playOnAwake set, so ShowAim switching this object on is what starts
            // the glow.
            charge.SetActive(false);
            zealot.m_Particle = &charge;
            zealot.m_Orb = &orb;

            engine::GameObject& hint =
                LookChild(root, "DestroyText", data.destroyText, kEnemySortingOrder + 3, false);
            hint.SetLocalPosition({0.0f, data.destroyTextOffset});
            zealot.m_DestroyText = &hint;
        }};
}

engine::Prefab AerolitoPrefab(const HazardsData::AerolitoData& data) {
    return engine::Prefab{
        "aerolito", false, [data](engine::GameObject& root) {
            root.tag = "aerolito";
            ApplyLook(root, data.look, kRockSortingOrder);
            AddCircle(root, data.colliderRadius);
            auto& body = root.AddComponent<engine::Rigidbody2D>();
            body.mass = data.mass;
            body.inertia = data.inertia;
            body.angularDrag = data.angularDrag;
            auto& rock = root.AddComponent<Aerolito>();
            rock.m_Rigidbody2D = &body;
            rock.m_MinStartForce = data.minStartForce;
            rock.m_MaxStartForce = data.maxStartForce;
            rock.m_MinStartScale = data.minStartScale;
            rock.m_MaxStartScale = data.maxStartScale;
            // Nothing in play takes a rock back: it leaves after a while.
            auto& events = root.AddComponent<AnimationEvents>();
            auto& animator = root.AddComponent<engine::Animator>();
            // Drift does not loop and has no transition out, so its end comes once, after lifetime
            // seconds, and switches the rock off.
            animator.AddState("Drift", data.lifetime, false);
            animator.AddEvent(
                "Drift", engine::AnimationEvent::AtEnd([&events] { events.DisableWhenFinish(); },
                                                       "DisableWhenFinish"));
        }};
}

}  // namespace

// Adds an Animator of its own, so the object should not have one yet. The gun enemies build the
// same states in their own AddEnemy, so a change here does not reach them.
engine::Animator& AddHitAnimator(engine::GameObject& object) {
    auto& animator = object.AddComponent<engine::Animator>();
    animator.AddTrigger("GetHit");
    animator.AddState("Idle", 1.0f, true);
    animator.AddState("GetHit", kGetHitSeconds, false);
    animator.AddTransition(engine::AnimatorTransition::FromAny("GetHit").WhenTrigger("GetHit"));
    animator.AddTransition(engine::AnimatorTransition::From("GetHit", "Idle").AfterExitTime(1.0f));
    return animator;
}

void AddHazardPrefabs(PrefabLibrary& library, const HazardsData& data) {
    library.Add("BombBat", BombBatPrefab(data.bombBat));
    library.Add("HyperFire", HyperFirePrefab(data.hyperFire));
    library.Add("Zealot", ZealotPrefab(data.zealot));
    // The rock is spelled with a small letter in key, name and tag alike, unlike the three above.
    library.Add("aerolito", AerolitoPrefab(data.aerolito));
}

Warning& BuildWarningSign(engine::Scene& scene, const HazardsData::WarningData& data) {
    Warning* warning = nullptr;
    // The pointer is read right after Build returns, so this relies on the lambda running inside
    // that call.
    scene.Build([&] {
        engine::GameObject& sign = scene.CreateObject("Warning");
        sign.SetPosition(data.position);
        ApplyLook(sign, data.look, kWarningSortingOrder);
        auto& audio = sign.AddComponent<engine::AudioSource>();
        audio.SetClip(engine::ClipNames::kWarningSiren);
        warning = &sign.AddComponent<Warning>();
        warning->m_Audio = &audio;
        auto& events = sign.AddComponent<AnimationEvents>();
        auto& animator = sign.AddComponent<engine::Animator>();
        animator.AddState("Show", data.showSeconds, false);
        for (float t : data.alarmTimes) {
            // The pointer is captured by value, after it was assigned above: the local variable is
            // gone when the alarm sounds, the component is not.
            animator.AddEvent("Show", engine::AnimationEvent::AtTime(
                                          t, [warning] { warning->PlayAlarm(); }, "PlayAlarm"));
        }
        animator.AddEvent("Show",
                          engine::AnimationEvent::AtEnd([&events] { events.DisableWhenFinish(); },
                                                        "DisableWhenFinish"));
    });
    // A match means the sign has published itself and can be hidden at once. Another instance, or
    // none, leads to the flag, and the sign stays active for now.
    if (Warning::instance == warning) {
        warning->gameObject().SetActive(false);
    } else {
        // Inside a build that holds hooks back: it has not published itself yet.
        warning->m_HideOnFirstFrame = true;
    }
    return *warning;
}

PropsSpawn& BuildPropsSpawn(engine::Scene& scene, const HazardsData::PropsSpawnData& data) {
    auto& spawn = scene.CreateObject("PropsSpawn").AddComponent<PropsSpawn>();
    spawn.m_MinSpawnRange = data.minSpawnRange;
    spawn.m_MaxSpawnRange = data.maxSpawnRange;
    return spawn;
}

// The master is stored as given and may differ from parent: parent decides where the barrier
// hangs, master is what the component is told about.
Barrier& AddBarrier(engine::GameObject& parent, engine::GameObject* master,
                    const HazardsData::BarrierData& data) {
    engine::GameObject& object = Child(parent, "Barrier");
    object.tag = "Barrier";
    ApplyLook(object, data.look, kEnemySortingOrder + 2);
    AddCircle(object, data.colliderRadius);
    auto& audio = object.AddComponent<engine::AudioSource>();
    auto& events = object.AddComponent<AnimationEvents>();

    auto& animator = object.AddComponent<engine::Animator>();
    animator.AddTrigger("Damage");
    animator.AddTrigger("Block");
    animator.AddTrigger("Destroy");
    animator.AddState("Idle", 1.0f, true);
    animator.AddState("Damage", data.damageSeconds, false);
    animator.AddState("Block", data.blockSeconds, false);
    animator.AddState("Destroy", data.destroySeconds, false);
    // "Destroy" wins over everything and is never left: its end takes the barrier away.
    // Missiles may still hit a broken barrier; their "Damage" must not cut the break short.
    animator.AddTransition(
        engine::AnimatorTransition::FromAny("Destroy").WhenTrigger("Destroy").NotToSelf());
    // Destroy is in neither list, so no transition leads out of it. Damage and Block lead to
    // themselves too, so a second hit during a flash starts it again.
    for (const char* from : {"Idle", "Damage", "Block"}) {
        animator.AddTransition(
            engine::AnimatorTransition::From(from, "Damage").WhenTrigger("Damage"));
        animator.AddTransition(
            engine::AnimatorTransition::From(from, "Block").WhenTrigger("Block"));
    }
    for (const char* back : {"Damage", "Block"}) {
        animator.AddTransition(engine::AnimatorTransition::From(back, "Idle").AfterExitTime(1.0f));
    }
    // This fires at the end of the break, not at the trigger, so the barrier stays in the scene
    // for destroySeconds after Destroy begins.
    animator.AddEvent("Destroy",
                      engine::AnimationEvent::AtEnd([&events] { events.DisableWhenFinish(); },
                                                    "DisableWhenFinish"));

    auto& barrier = object.AddComponent<Barrier>();
    barrier.m_Master = master;
    barrier.m_InitialLife = data.initialLife;
    barrier.m_Audio = &audio;
    barrier.m_Animator = &animator;
    return barrier;
}

}  // namespace dashfall
