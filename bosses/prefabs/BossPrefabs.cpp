/*
 * Turns the boss tuning data into prefabs for the three bosses, the drone and the Oracle's bullet,
 * and adds them to the library. Each Make function copies its data into a build function that runs
 * later, for every instance, and assembles the object tree: looks, colliders, behaviour, then the
 * attack parts the behaviour switches on and off. The helpers at the top give parts their common
 * equipment. Tuning assets are shared and constant, so instances read the same one, while looks
 * that need changes are copied first.
 */
#include "bosses/prefabs/BossPrefabs.h"

#include "bosses/Kracko.h"
#include "bosses/KrackoEye.h"
#include "bosses/KrackoTentacle.h"
#include "bosses/Oracle.h"
#include "bosses/OracleBullet.h"
#include "bosses/TwinEagle.h"
#include "bosses/TwinEagleDrone.h"
#include "enemies/Damage.h"
#include "enemies/prefabs/EnemySorting.h"
#include "enemies/prefabs/GunEnemyPrefabs.h"
#include "enemies/prefabs/HazardPrefabs.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipNames.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/effects/SpriteRenderer.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "run/AnimationEvents.h"
#include "run/prefabs/Looks.h"
#include "run/prefabs/PrefabLibrary.h"

#include <algorithm>
#include <memory>
#include <string>

namespace dashfall {
namespace {

constexpr float kFeedbackSeconds = 0.6f;
// Bosses draw above ordinary enemies, their parts above their bodies.
constexpr int kBossOrder = kEnemySortingOrder + 3;

// Position and angle are relative to the parent, so the child moves and turns with it. The angle
// is in degrees about z.
engine::GameObject& Child(engine::GameObject& parent, const char* name, engine::Vector3 at = {},
                          float degrees = 0.0f) {
    engine::GameObject& child = parent.scene().CreateObject(name, &parent);
    child.SetLocalPosition(at);
    child.SetLocalRotation(engine::Quaternion::FromZ(degrees));
    return child;
}

/// An effect object that plays once from each activation and then switches itself off.
engine::GameObject& OneShot(engine::GameObject& parent, const char* name, const Look& look,
                            int order, float seconds) {
    engine::GameObject& object = Child(parent, name);
    ApplyLook(object, look, order);
    auto& events = object.AddComponent<AnimationEvents>();
    auto& animator = object.AddComponent<engine::Animator>();
    animator.AddState("Play", seconds, false);
    // The callback keeps a reference to a component of the same object, so the two live equally
    // long. AtEnd ties the switch-off to the length of the state, given by seconds.
    animator.AddEvent("Play", engine::AnimationEvent::AtEnd(
                                  [&events] { events.DisableWhenFinish(); }, "DisableWhenFinish"));
    // Starts switched off, so nothing shows until a boss activates it before an attack.
    object.SetActive(false);
    return object;
}

// Adds a behaviour with its sound source and tuning. The parent is the object the behaviour treats
// as its whole: Kracko's body gets the root, while tentacles and round parts get themselves.
template <class T>
T& AddBossPart(engine::GameObject& object, engine::GameObject& parent,
               std::shared_ptr<const EnemyScriptable> asset) {
    auto& audio = object.AddComponent<engine::AudioSource>();
    T& part = object.AddComponent<T>();
    part.m_Parent = &parent;
    EnemyBase& base = part;
    base.m_BasicSettings = std::move(asset);
    part.m_AudioSource = &audio;
    return part;
}

/// A part drawn and hit on its own root: tag, look, round hit area and hit flash, then its
/// behaviour.
template <class T>
T& AddRoundPart(engine::GameObject& root, const char* tag, const Look& look, int order,
                float radius, std::shared_ptr<const EnemyScriptable> asset) {
    root.tag = tag;
    ApplyLook(root, look, order);
    root.AddComponent<engine::CircleCollider2D>().radius = radius;
    AddHitAnimator(root);
    // Passing the root twice makes the part its own parent, so moving it or switching it off
    // affects the complete object.
    return AddBossPart<T>(root, root, std::move(asset));
}

engine::Prefab MakeKracko(const BossesData::KrackoData& data) {
    // The assets are made once, outside the build function, and shared by every instance. The
    // function captures data by value because it runs after this call has returned, when the
    // caller's reference may no longer be valid.
    auto asset = std::make_shared<const KrackoScriptable>(data.asset);
    auto tentacleAsset = std::make_shared<const KrackoTentacleScriptable>(data.tentacle);
    return engine::Prefab{
        "Kracko", false, [data, asset, tentacleAsset](engine::GameObject& root) {
            root.tag = "Kracko";
            // The glides move the root; the spins turn the body, tentacles and all.
            engine::GameObject& body = Child(root, "KrackoBody");
            ApplyLook(body, data.body, kBossOrder);
            auto& box = body.AddComponent<engine::BoxCollider2D>();
            box.size = {data.boxWidth, data.boxHeight};
            engine::Animator& animator = AddHitAnimator(body);
            animator.AddTrigger("SpikeAttack");
            animator.AddTrigger("FirstForm");
            animator.AddBool("Attack", false);
            // The behaviour sits on the body but gets the root as parent, which keeps the gliding
            // object apart from the spinning one.
            Kracko& kracko = AddBossPart<Kracko>(body, root, asset);
            kracko.m_BoxCollider = &box;

            engine::GameObject& eye = Child(body, "KrackoEye", {0.0f, 0.0f, -0.1f});
            ApplyLook(eye, data.eye, kBossOrder + 2);
            eye.AddComponent<KrackoEye>();
            kracko.m_Eye = &eye;

            // Borrows the spikes' look for whatever is not overridden, then takes the body's
            // colour at 70% opacity and 1.4 times its scale: a body of scale 2 gives a warning of
            // 2.8.
            Look feedback = data.spikes;
            feedback.sprite = "ChargeReady";
            feedback.color = {data.body.color[0], data.body.color[1], data.body.color[2], 0.7f};
            feedback.scale = data.body.scale * 1.4f;
            kracko.m_AttackFeedbackParticle =
                &OneShot(root, "AttackFeedback", feedback, kBossOrder - 1, kFeedbackSeconds);

            // The spikes hurt only while they are out, during the spike charge.
            engine::GameObject& spikes = Child(body, "KrackoSpikes");
            ApplyLook(spikes, data.spikes, kBossOrder - 1);
            spikes.AddComponent<engine::CircleCollider2D>().radius = data.spikeRadius;
            auto& sting = spikes.AddComponent<Damage>();
            sting.m_Damage = data.spikeDamage;
            sting.m_IsPlayer = false;
            // Switched off only after its collider and damage are in place, so that the charge
            // merely has to activate it.
            spikes.SetActive(false);
            kracko.m_Spikes = &spikes;

            // Four tentacles round the body, each facing outwards with its muzzle at its tip.
            for (int i = 0; i < 4; ++i) {
                // The angles are 45, 135, 225 and 315 degrees. Turning the up vector by 45 degrees
                // at distance 2 puts the first arm at about (-1.41, 1.41), and the same angle as
                // its rotation makes its up axis point away from the centre.
                const float degrees = 45.0f + 90.0f * static_cast<float>(i);
                const engine::Vector3 at = engine::Quaternion::FromZ(degrees) *
                                           engine::Vector3{0.0f, data.tentacleDistance, 0.0f};
                const std::string name = "KrackoTentacle" + std::to_string(i);
                engine::GameObject& arm = body.scene().CreateObject(name, &body);
                arm.SetLocalPosition(at);
                arm.SetLocalRotation(engine::Quaternion::FromZ(degrees));
                ApplyLook(arm, data.tentacleLook, kBossOrder + 1);
                arm.AddComponent<engine::CircleCollider2D>().radius = data.tentacleColliderRadius;
                AddHitAnimator(arm);
                KrackoTentacle& tentacle = AddBossPart<KrackoTentacle>(arm, arm, tentacleAsset);
                tentacle.m_KrackoCenter = &kracko;
                tentacle.m_FireLoops = data.tentacle.fireLoop;
                tentacle.m_FireRate = data.tentacle.fireRate;
                // The muzzle lies 0.1 beyond the arm's hit circle, so a shot starts outside it: a
                // radius of 0.5 puts it at 0.6.
                tentacle.m_FireSpot =
                    &Child(arm, "FireSpot", {0.0f, data.tentacleColliderRadius + 0.1f, 0.0f});
                kracko.m_Tentacles.push_back(&tentacle);
            }
        }};
}

// The system runs from the start, but its rate of 0 emits nothing until the rate is raised.
// Particles fade to transparent over 0.6 seconds and at speed 0.8 travel about 0.48 units in that
// time.
engine::ParticleSystem& AddGlow(engine::GameObject& object, engine::Color color, float size,
                                float radius, int order) {
    auto& p = object.AddComponent<engine::ParticleSystem>();
    p.looping = true;
    p.playOnAwake = true;
    p.emission.rateOverTime = 0.0f;
    p.startLifetime = 0.6f;
    p.startSpeed = 0.8f;
    p.startSize = size;
    p.startColor = color;
    p.colorOverLifetime = true;
    p.endColor = color.WithAlpha(0.0f);
    p.shape.radius = radius;
    p.maxParticles = 128;
    p.sortingOrder = order;
    return p;
}

engine::Prefab MakeOracle(const BossesData::OracleData& data) {
    auto asset = std::make_shared<const OracleScriptable>(data.asset);
    return engine::Prefab{
        "Oracle", false, [data, asset](engine::GameObject& root) {
            Oracle& oracle = AddRoundPart<Oracle>(root, "Oracle", data.body, kBossOrder,
                                                  data.colliderRadius, asset);
            const engine::Color tint = ToColor(data.body.color);

            // The laser reaches out from the centre along the boss's up; the sweep turns it.
            engine::GameObject& laser = Child(
                root, "OracleLaser", {0.0f, data.colliderRadius + data.laserLength * 0.5f, 0.0f});
            // Drawn in short pieces: one long picture would be baked as a huge image.
            constexpr int kPieces = 6;
            // The laser object sits at half its length beyond the hit circle, so the beam begins
            // at the boss's edge: radius 1 and length 12 put its centre at 7 and its span from 1
            // to 13. Six pieces are then 2 units each.
            const float piece = data.laserLength / static_cast<float>(kPieces);
            for (int i = 0; i < kPieces; ++i) {
                // Centre of the piece, measured from the middle of the laser. With length 12 the
                // pieces lie at -5, -3, -1, 1, 3 and 5.
                const float y = -data.laserLength * 0.5f + piece * (static_cast<float>(i) + 0.5f);
                auto& beam =
                    Child(laser, "Beam", {0.0f, y, 0.0f}).AddComponent<engine::SpriteRenderer>();
                beam.sprite = data.laser.sprite;
                beam.color = ToColor(data.laser.color);
                // Each piece is 2% longer than its share, 2.04 instead of 2, so neighbours overlap
                // and no seam shows. The drawn width also depends on the look's scale: at scale 1
                // the picture is twice as wide as the hit area.
                beam.size = {data.laserWidth * data.laser.scale * 2.0f, piece * 1.02f};
                beam.sortingOrder = kBossOrder - 1;
            }
            // One collider spans all the pieces, so the beam hits as a single body; the pieces
            // themselves carry no collider.
            laser.AddComponent<engine::BoxCollider2D>().size = {data.laserWidth, data.laserLength};
            auto& burn = laser.AddComponent<Damage>();
            burn.m_Damage = data.laserDamage;
            burn.m_IsPlayer = false;
            laser.AddComponent<engine::AudioSource>().SetClip(engine::ClipNames::kLaser);
            laser.SetActive(false);
            oracle.m_LaserBeam = &laser;

            oracle.m_CentralOrb =
                &AddGlow(Child(root, "CentralOrb"), tint, 0.5f, 0.2f, kBossOrder + 1);
            // Spawns in a radius 1.6 times the hit circle, so particles can appear outside the
            // body and be seen flying in.
            auto& charge =
                AddGlow(Child(root, "ChargeEnergy"), engine::Color{1.0f, 0.4f, 0.9f, 1.0f}, 0.25f,
                        data.colliderRadius * 1.6f, kBossOrder + 1);
            // Negative speed reverses the outward motion that AddGlow sets; over the 0.6 second
            // lifetime a particle moves 0.9 units inwards.
            charge.startSpeed = -1.5f;  // drawn in towards the core
            oracle.m_ChargeEnergy = &charge;
            oracle.m_SecondFormParticle =
                &AddGlow(Child(root, "SecondForm"), engine::Color{1.0f, 0.3f, 0.35f, 1.0f}, 0.3f,
                         data.colliderRadius, kBossOrder - 1);
            // Keeps the body's colour and changes just the opacity, the sprite and the size.
            Look feedback = data.body;
            feedback.sprite = "ChargeReady";
            feedback.color[3] = 0.7f;
            feedback.scale = data.body.scale * 1.4f;
            oracle.m_AttackFeedbackParticle =
                &OneShot(root, "AttackFeedback", feedback, kBossOrder - 1, kFeedbackSeconds);
        }};
}

engine::Prefab MakeTwinEagle(const BossesData::TwinEagleData& data,
                             const HazardsData::BarrierData& barrierData) {
    auto asset = std::make_shared<const TwinEagleScriptable>(data.asset);
    return engine::Prefab{
        "TwinEagle", false, [data, barrierData, asset](engine::GameObject& root) {
            TwinEagle& eagle = AddRoundPart<TwinEagle>(root, "TwinEagle", data.body, kBossOrder,
                                                       data.colliderRadius, asset);
            // Template values: the first activation's routines start before the set-up.
            eagle.m_MoveSpeed = data.asset.moveSpeed;
            eagle.m_TimeBeginMove = data.asset.idleTime;
            eagle.m_TimeToMove = data.asset.coolDownBetweenMoves;
            eagle.m_AngularVelocity = data.asset.angularVelocity;
            eagle.m_TimeToReturnBarrier = data.asset.timeToReturnBarrier;
            eagle.m_FireRate = data.asset.fireRate;
            eagle.m_HomingMissileLifeTime = data.asset.homingMissileLifeTime;
            eagle.m_MinionSpawnCoolDown = data.asset.droneSpawnRate;
            // Must be set here, because the tuning asset has no such value and CustomStart leaves
            // the field alone. At 0 the boss would neither hop nor fire.
            eagle.m_MoveLoops = data.moveLoops;
            for (std::size_t i = 0; i < data.gunAngles.size(); ++i) {
                const float degrees = data.gunAngles[i];
                // Angle 0 is straight ahead and positive angles turn to the left: 90 degrees at
                // distance 1 gives (-1, 0). The launcher is turned by the same angle, so its
                // missile leaves outwards.
                const engine::Vector3 at = engine::Quaternion::FromZ(degrees) *
                                           engine::Vector3{0.0f, data.gunDistance, 0.0f};
                const std::string name = "Launcher" + std::to_string(i);
                engine::GameObject& gun = root.scene().CreateObject(name, &root);
                gun.SetLocalPosition(at);
                gun.SetLocalRotation(engine::Quaternion::FromZ(degrees));
                eagle.m_Guns.push_back(&gun);
            }
            Look feedback = data.body;
            feedback.sprite = "ChargeReady";
            feedback.color[3] = 0.7f;
            feedback.scale = data.body.scale * 1.3f;
            eagle.m_AttackFeedbackParticle =
                &OneShot(root, "AttackFeedback", feedback, kBossOrder - 1, kFeedbackSeconds);
            // After the boss, and with its full life from the boss's own tuning: whichever set-up
            // runs first, the barrier starts whole.
            HazardsData::BarrierData barrier = barrierData;
            barrier.initialLife = data.asset.barrierLife;
            // A round shield that reads at a glance: up while drawn, gone once broken.
            barrier.look.sprite = "EagleShield";
            // The picture is at least as wide as the hit circle: radius 1.2 raises a scale of 2 to
            // 2.4, while a scale of 3 stays.
            barrier.look.scale = std::max(barrier.look.scale, barrier.colliderRadius * 2.0f);
            eagle.m_Barrier = &AddBarrier(root, &root, barrier);
        }};
}

// Look and size come from the boss data, but the tuning comes from the hazard data, and the build
// function reads it through the shared asset.
engine::Prefab MakeDrone(const BossesData::DroneData& data, const DroneScriptable& tuning) {
    auto asset = std::make_shared<const DroneScriptable>(tuning);
    return engine::Prefab{
        "Drone", false, [data, asset](engine::GameObject& root) {
            TwinEagleDrone& drone = AddRoundPart<TwinEagleDrone>(
                root, "Drone", data.look, kEnemySortingOrder, data.colliderRadius, asset);
            // Set in the template as well as in CustomStart, because the firing routine starts on
            // activation and reads the rate before the set-up has run.
            drone.m_AngularSpeed = asset->aimAccuracy;
            drone.m_FireRate = asset->fireRate;
            // The drone turns away from the player; its muzzle faces back, at the player.
            drone.m_Gun = &Child(root, "Gun", {0.0f, -(data.colliderRadius + 0.1f), 0.0f}, 180.0f);
        }};
}

engine::Prefab MakeOracleBullet(const GunEnemiesData::BulletTemplate& bullet) {
    engine::Prefab prefab = MakeBulletPrefab(
        "OracleBullet", bullet, engine::ClipNames::kOracleShot,
        [](engine::GameObject& root) -> BulletBase& { return root.AddComponent<OracleBullet>(); });
    // The rain falls from the top edge: the bullet's template points down.
    auto build = prefab.build;
    // The original build step is copied first and captured by value, since this assignment
    // replaces it. The turn comes after it, so that nothing the step does to the rotation can undo
    // it.
    prefab.build = [build](engine::GameObject& root) {
        build(root);
        root.SetLocalRotation(engine::Quaternion::FromZ(180.0f));
    };
    return prefab;
}

}  // namespace

// The keys repeat the prefabs' own names, and a change has to be made in both places. Without gun
// data the Oracle's bullet is left out while the bosses and the drone are still added.
void AddBossPrefabs(PrefabLibrary& library, const BossesData& data, const HazardsData& hazards,
                    const GunEnemiesData* guns) {
    library.Add("Kracko", MakeKracko(data.kracko));
    library.Add("Oracle", MakeOracle(data.oracle));
    library.Add("TwinEagle", MakeTwinEagle(data.twinEagle, hazards.barrier));
    library.Add("Drone", MakeDrone(data.drone, hazards.drone));
    if (guns) {
        library.Add("OracleBullet", MakeOracleBullet(guns->oracleBullet));
    }
}

}  // namespace dashfall
