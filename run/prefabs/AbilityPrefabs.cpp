/*
 * Builds the templates for the spark, the cyber explosion and two slashes, and fits the player's
 * machine with its companion effects. Each Make function returns a prefab holding a lambda that
 * owns copies of its numbers and assembles the components on the root it is given;
 * AddAbilityPrefabs registers these under the same names the roots carry as tags.
 * AddPlayerAbilities works on live objects instead: it attaches components to the blades and blast
 * the player already points at, creates root objects for trails and overheat sparks, then repoints
 * the player. It needs those player pointers filled first, as BuildPlayer does.
 */
#include "run/prefabs/AbilityPrefabs.h"

#include "enemies/Damage.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipNames.h"
#include "platform/effects/Color.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/effects/SpriteRenderer.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "run/AnimationEvents.h"
#include "run/CyberExplosion.h"
#include "run/OverheatSpark.h"
#include "run/Player.h"
#include "run/PlayerBlade.h"
#include "run/PlayerTrail.h"
#include "run/ReviveBlast.h"
#include "run/Slash.h"
#include "run/Spark.h"
#include "run/ThunderBolt.h"
#include "run/prefabs/EffectPrefab.h"
#include "run/prefabs/PlayerPrefab.h"
#include "run/prefabs/PrefabLibrary.h"

#include <utility>

namespace dashfall {
namespace {

// The array is read in the order red, green, blue, alpha; a record in another order would give
// wrong tints without any error.
engine::Color Tint(const AbilitiesData::Rgba& rgba) {
    return engine::Color{rgba[0], rgba[1], rgba[2], rgba[3]};
}

// The size is used for both width and height, so a picture meant to cover a circle must be given
// the diameter, not the radius.
engine::SpriteRenderer& AddSprite(engine::GameObject& object, std::string sprite,
                                  engine::Color color, float size, int sortingOrder) {
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = std::move(sprite);
    renderer.color = color;
    renderer.size = {size, size};
    renderer.sortingOrder = sortingOrder;
    return renderer;
}

// The child is created in the parent's own scene, so callers building a template need only the
// root they are handed.
engine::GameObject& Child(engine::GameObject& parent, const char* name, bool active) {
    engine::GameObject& child = parent.scene().CreateObject(name, &parent);
    child.SetActive(active);
    return child;
}

/// A sound source with its clip in place; the components only play it.
engine::AudioSource& AddAudio(engine::GameObject& object, std::string_view clip) {
    auto& audio = object.AddComponent<engine::AudioSource>();
    audio.SetClip(clip);
    return audio;
}

/// Particles that stay where they were born and fade out.
engine::ParticleSystem& AddFadingParticles(engine::GameObject& object, engine::Color color,
                                           float size, float lifetime, int capacity,
                                           int sortingOrder) {
    auto& particles = object.AddComponent<engine::ParticleSystem>();
    particles.looping = true;
    // World space is what leaves particles behind when the emitting object moves; with zero start
    // speed they then draw its path.
    particles.simulationSpace = engine::ParticleSimulationSpace::World;
    particles.startLifetime = lifetime;
    particles.startSpeed = 0.0f;
    particles.startSize = size;
    particles.startColor = color;
    particles.colorOverLifetime = true;
    // The end colour keeps the same red, green and blue and drops only alpha, so particles fade
    // without shifting hue.
    particles.endColor = color.WithAlpha(0.0f);
    particles.sizeOverLifetime = true;
    particles.endSizeMultiplier = 0.3f;
    // Both rates start at zero, so even a looping system emits nothing until some other code
    // raises a rate or emits directly.
    particles.emission.rateOverTime = 0.0f;
    particles.emission.rateOverDistance = 0.0f;
    particles.shape.radius = 0.05f;
    particles.maxParticles = capacity;
    particles.sortingOrder = sortingOrder;
    return particles;
}

// Sorting: the spark rides under the machine, its reach disc under the enemies; the bolt
// and the blasts are drawn over everything.
constexpr int kReachSortingOrder = 5;
// Derived from the reach disc, so the spark stays one step above it (5 and 6) if the disc's order
// is changed.
constexpr int kSparkSortingOrder = kReachSortingOrder + 1;
constexpr int kTrailSortingOrder = kPlayerSortingOrder - 5;
constexpr int kTrailCapacity = 256;

// The bolt: a dense, short-lived streak (300 particles per second while it flies).
constexpr float kBoltParticleLifetime = 0.12f;
// At 300 particles per second living 0.12 s, about 36 are alive at once, so a cap of 96 leaves
// ample room. Raising the lifetime or rate far enough would make the cap thin the streak.
constexpr int kBoltCapacity = 96;

// The cyber explosion's charge gathers in from across its circle while it builds up.
constexpr float kChargeParticleLifetime = 0.5f;
// Share of the full blast diameter that the picture in the middle of the charge takes up.
constexpr float kChargeCoreShare = 0.35f;
constexpr int kBlastBurst = 48;
constexpr float kBlastParticleLifetime = 0.5f;

}  // namespace

// Both records are copied into the lambda, because it may run long after the caller's references
// have gone. The root carries the logic and the trigger, while the two children only show
// something.
engine::Prefab MakeSparkPrefab(const AbilitiesData::SparkTemplate& spark,
                               const AbilitiesData::ThunderBoltTemplate& bolt) {
    return engine::Prefab{
        "Spark", false, [spark, bolt](engine::GameObject& root) {
            root.tag = "Spark";
            AddSprite(root, "Spark", Tint(spark.color), spark.size, kSparkSortingOrder);
            root.AddComponent<engine::CircleCollider2D>().radius = spark.reach;
            AddAudio(root, engine::ClipNames::kSparkStrike);
            root.AddComponent<Spark>().m_LifeTime = spark.lifeTime;

            engine::GameObject& reach = Child(root, "Reach", true);
            // The disc is sized by diameter to match the trigger circle: a reach of 1.5 gives a
            // picture 3.0 wide. Both use the same number, so what the player sees stays equal to
            // what the bolt can reach.
            AddSprite(reach, "particle", Tint(spark.reachColor), 2.0f * spark.reach,
                      kReachSortingOrder);

            engine::GameObject& particle = Child(root, "Bolt", true);
            engine::ParticleSystem& streak =
                AddFadingParticles(particle, Tint(bolt.color), bolt.particleSize,
                                   kBoltParticleLifetime, kBoltCapacity, kEffectSortingOrder + 1);
            // Replaces the zero speed set by the helper, so the streak spreads slightly instead of
            // staying a thin line.
            streak.startSpeed = 0.3f;

            auto& thunder = root.AddComponent<ThunderBolt>();
            // The bolt component gets the child object itself, not its particle system, so it can
            // move the streak apart from the root. The child belongs to the same instance, so
            // copies never share a bolt.
            thunder.m_Particle = &particle;
            thunder.m_ProjetilSpeed = bolt.projetilSpeed;
            thunder.m_Damage = bolt.damage;
            thunder.m_FireRate = bolt.fireRate;
        }};
}

// Assembles the circle, damage, sound and two inactive children first, then adds the
// CyberExplosion component and hands it pointers to the parts it drives. Nothing here starts the
// charge or the blast.
engine::Prefab MakeCyberExplosionPrefab(const AbilitiesData::CyberExplosionTemplate& data) {
    return engine::Prefab{"CyberExplosion", false, [data](engine::GameObject& root) {
                              root.tag = "CyberExplosion";
                              const engine::Color tint = Tint(data.color);
                              auto& collider = root.AddComponent<engine::CircleCollider2D>();
                              collider.radius = data.radius;
                              // Only the side is set here; the amount is left alone because the
                              // player writes it at each spawn.
                              root.AddComponent<Damage>().m_IsPlayer = true;
                              AddAudio(root, engine::ClipNames::kCyberExplosion);

                              engine::GameObject& charge = Child(root, "Charge", false);
                              // With a radius of 2 the core is 2 * 2 * 0.35 = 1.4 wide, and at 60%
                              // of the tint's alpha it reads as weaker than the blast that
                              // follows.
                              AddSprite(charge, "CyberExplosion", tint.WithAlpha(tint.a * 0.6f),
                                        2.0f * data.radius * kChargeCoreShare, kEffectSortingOrder);
                              auto& gathering = charge.AddComponent<engine::ParticleSystem>();
                              gathering.looping = true;
                              gathering.startLifetime = kChargeParticleLifetime;
                              // Born on the rim and flying inwards, they reach the centre as they
                              // fade.
                              gathering.startSpeed = -data.radius / kChargeParticleLifetime;
                              // The negative speed above is radius over lifetime: for radius 2 and
                              // 0.5 s it is -4 units per second, which covers exactly 2 units
                              // before the particle dies. Keep the shape radius below equal to the
                              // same radius, or particles stop short or overshoot.
                              gathering.startSize = 0.15f;
                              gathering.startColor = tint;
                              gathering.colorOverLifetime = true;
                              gathering.endColor = tint.WithAlpha(0.0f);
                              gathering.shape.radius = data.radius;
                              gathering.emission.rateOverTime = 40.0f;
                              // 40 particles per second living 0.5 s means about 20 alive, well
                              // under this cap.
                              gathering.maxParticles = 64;
                              gathering.sortingOrder = kEffectSortingOrder + 1;

                              engine::GameObject& blast = Child(root, "Explosion", false);
                              AddSprite(blast, "CyberExplosion", tint, 2.0f * data.radius,
                                        kEffectSortingOrder);
                              auto& burst = blast.AddComponent<engine::ParticleSystem>();
                              burst.looping = false;
                              // Taken from the component's damage window, so changing that window
                              // also changes how long the burst system runs.
                              burst.duration = CyberExplosion::kDamageWindow;
                              burst.startLifetime = kBlastParticleLifetime;
                              // The mirror of the charge: for radius 2 the particles leave at 4
                              // units per second and travel 2 units in their 0.5 s, ending about
                              // at the trigger's edge.
                              burst.startSpeed = data.radius / kBlastParticleLifetime;
                              burst.startSize = 0.25f;
                              burst.startColor = tint;
                              burst.colorOverLifetime = true;
                              burst.endColor = tint.WithAlpha(0.0f);
                              burst.shape.radius = 0.2f;
                              burst.emission.rateOverTime = 0.0f;
                              burst.emission.burstCount = kBlastBurst;
                              // The cap equals the burst count, so a single burst just fits;
                              // raising one without the other would cut particles off.
                              burst.maxParticles = kBlastBurst;
                              burst.sortingOrder = kEffectSortingOrder + 2;

                              auto& explosion = root.AddComponent<CyberExplosion>();
                              explosion.m_Charge = &charge;
                              explosion.m_Explosion = &blast;
                              explosion.m_Collider = &collider;
                          }};
}

// The tag doubles as the sprite name, so a new kind of slash needs a picture of the same name. The
// colour starts white, which leaves the picture as drawn until Slash tints it.
engine::Prefab MakeSlashPrefab(const std::string& tag, const AbilitiesData::SlashTemplate& data) {
    return engine::Prefab{
        tag, false, [tag, data](engine::GameObject& root) {
            root.tag = tag;
            auto& render =
                AddSprite(root, tag, engine::Color::White(), data.size, kEffectSortingOrder);
            root.AddComponent<Slash>().m_Render = &render;
            auto& events = root.AddComponent<AnimationEvents>();
            auto& animator = root.AddComponent<engine::Animator>();
            animator.AddState("Play", data.lifetime, false);
            // The captured reference is to the AnimationEvents on this same instance, so each copy
            // switches off itself when its own animation ends. The state does not loop, and
            // data.lifetime alone decides how long the slash shows.
            animator.AddEvent(
                "Play", engine::AnimationEvent::AtEnd([&events] { events.DisableWhenFinish(); },
                                                      "DisableWhenFinish"));
        }};
}

// Each key must match the tag its template writes on the root, so that an instance can be traced
// back to its template.
void AddAbilityPrefabs(PrefabLibrary& library, const AbilitiesData& data) {
    library.Add("Spark", MakeSparkPrefab(data.spark, data.thunderBolt));
    library.Add("CyberExplosion", MakeCyberExplosionPrefab(data.cyberExplosion));
    library.Add("Slash", MakeSlashPrefab("Slash", data.slash));
    library.Add("SlashBlue", MakeSlashPrefab("SlashBlue", data.slashBlue));
}

PlayerAbilityParts AddPlayerAbilities(engine::Scene& scene, Player& player,
                                      const AbilitiesData& data) {
    PlayerAbilityParts parts;
    // Read once, so both trails and the overheat effect start from the same point, where the
    // player stands.
    const engine::Vector3 at = player.gameObject().Position();
    // Hooks wait until everything is in place (the overheat effect is built switched off).
    scene.Build([&] {
        // Blades and revive blast are optional: when the player has none, the matching entry in
        // the result stays null, so callers must check it.
        if (player.m_Blades) {
            parts.blade = &player.m_Blades->AddComponent<PlayerBlade>();
            parts.blade->m_RotateSpeed = data.playerBlade.rotateSpeed;
        }
        if (player.m_ReviveBlast) {
            parts.reviveBlast = &player.m_ReviveBlast->AddComponent<ReviveBlast>();
            parts.reviveBlast->m_Duration = data.reviveBlast.duration;
        }

        // Root objects, so the machine's spin does not swing them about.
        const auto makeTrail = [&](const char* name, bool combo, const AbilitiesData::Rgba& color) {
            engine::GameObject& object = scene.CreateObject(name);
            object.SetPosition(at);
            auto& trail = object.AddComponent<PlayerTrail>();
            // This flag is the difference in behaviour between the two trails; apart from it only
            // name and colour differ.
            trail.m_ComboTrail = combo;
            AddFadingParticles(object, Tint(color), data.playerTrail.particleSize,
                               data.playerTrail.particleLifeTime, kTrailCapacity,
                               kTrailSortingOrder);
            return &trail;
        };
        parts.comboTrail = makeTrail("ComboTrail", true, data.playerTrail.comboColor);
        parts.plainTrail = makeTrail("PlainTrail", false, data.playerTrail.plainColor);

        engine::GameObject& overheat = scene.CreateObject("OverheatSpark");
        overheat.SetPosition(at);
        overheat.AddComponent<OverheatSpark>();
        const engine::Color tint = Tint(data.overheatSpark.color);
        auto& sparks = overheat.AddComponent<engine::ParticleSystem>();
        sparks.looping = true;
        sparks.simulationSpace = engine::ParticleSimulationSpace::World;
        sparks.startLifetime = 0.4f;
        sparks.startSpeed = 0.8f;
        sparks.startSize = data.overheatSpark.particleSize;
        sparks.startColor = tint;
        sparks.colorOverLifetime = true;
        sparks.endColor = tint.WithAlpha(0.0f);
        sparks.shape.radius = data.overheatSpark.radius;
        sparks.emission.rateOverTime = data.overheatSpark.emissionRate;
        // With a life of 0.4 s, 64 particles allow an emission rate of up to 160 per second before
        // the cap starts to hold sparks back.
        sparks.maxParticles = 64;
        sparks.sprite = "spark";
        sparks.sortingOrder = kPlayerSortingOrder + 2;
        overheat.SetActive(false);
        // The previous charge-ready object is switched off before the pointer moves on; otherwise
        // one that was showing would stay lit, as the player could no longer reach it through this
        // field. The second test avoids treating the new effect as the old one.
        if (player.m_ChargeReadyParticle && player.m_ChargeReadyParticle != &overheat) {
            player.m_ChargeReadyParticle->SetActive(false);
        }
        player.m_ChargeReadyParticle = &overheat;
        parts.overheatSpark = &overheat;
    });
    // The lambda fills this local by reference, so the function relies on Build having run it
    // before returning.
    return parts;
}

}  // namespace dashfall
