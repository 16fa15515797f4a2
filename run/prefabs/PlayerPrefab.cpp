/*
 * Assembles the player's machine from its data record: the root with body, sound, contact polygon
 * and animator, then child pictures and trails, then a separate root for the dash axis. The Player
 * component is added early, but its pointers and numbers are filled in near the end, once the
 * objects they refer to exist. AddPlayerAbilities builds on this result, since it finds the blades
 * and revive blast through the player. Effects meant for later moments start switched off.
 */
#include "run/prefabs/PlayerPrefab.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/effects/SpriteRenderer.h"
#include "platform/effects/TrailRenderer.h"
#include "platform/math/Mathf.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "run/AnimationEvents.h"
#include "run/DashAxis.h"
#include "run/Player.h"
#include "run/prefabs/Looks.h"

#include <cmath>

namespace dashfall {
namespace {

// The contact shape: a regular polygon close enough to the round machine.
constexpr int kColliderCorners = 8;
// Shared by the machine and the dash axis, so both begin at the same place.
constexpr engine::Vector3 kStartPosition{0.0f, -3.8f, 0.0f};

// Orders are passed relative to kPlayerSortingOrder: lower ones lie behind the body, higher ones
// in front.
engine::GameObject& Child(engine::Scene& scene, engine::GameObject& parent, const char* name,
                          const GameData::Look& look, int sortingOrder, bool active) {
    engine::GameObject& object = scene.CreateObject(name, &parent);
    ApplyLook(object, look, sortingOrder);
    object.SetActive(active);
    return object;
}

}  // namespace

PlayerParts BuildPlayer(engine::Scene& scene, const GameData::Player& data) {
    engine::GameObject& root = scene.CreateObject("Player");
    root.tag = "Player";
    root.SetPosition(kStartPosition);

    Player& player = root.AddComponent<Player>();
    engine::SpriteRenderer& body = ApplyLook(root, data.body, kPlayerSortingOrder);
    root.AddComponent<engine::AudioSource>();

    auto& collider = root.AddComponent<engine::PolygonCollider2D>();
    collider.continuous = true;
    for (int i = 0; i < kColliderCorners; ++i) {
        // Corners are 45 degrees apart, starting on the right: with radius 1, corner 0 is (1, 0)
        // and corner 1 about (0.71, 0.71). They lie on the circle, so the flat sides run slightly
        // inside it.
        const float a = 2.0f * engine::kPi * static_cast<float>(i) / kColliderCorners;
        collider.points.push_back(
            {data.colliderRadius * std::cos(a), data.colliderRadius * std::sin(a)});
    }

    auto& animator = root.AddComponent<engine::Animator>();
    animator.AddBool("ComboMode");
    animator.AddBool("Invulnerable");
    animator.AddState("Idle", 1.0f, true);
    animator.AddState("Invulnerable", 0.2f, true);
    // The transition can start from any state, including its own; NotToSelf stops it from
    // restarting the state over and over while the flag stays true.
    animator.AddTransition(engine::AnimatorTransition::FromAny("Invulnerable")
                               .WhenBool("Invulnerable", true)
                               .NotToSelf());
    // Clearing the flag is the way back to Idle, so the look lasts as long as the flag, not the
    // 0.2 s of the looping state.
    animator.AddTransition(
        engine::AnimatorTransition::From("Invulnerable", "Idle").WhenBool("Invulnerable", false));

    engine::GameObject& blades =
        Child(scene, root, "Blades", data.blades, kPlayerSortingOrder - 1, true);
    engine::GameObject& shield =
        Child(scene, root, "Shield", data.shield, kPlayerSortingOrder + 1, false);
    engine::GameObject& orb =
        Child(scene, root, "ChargeOrb", data.chargeOrb, kPlayerSortingOrder + 2, false);
    // A first version of the charge-ready effect; AddPlayerAbilities, when called, switches it off
    // and puts its own object in its place.
    engine::GameObject& chargeReady =
        Child(scene, root, "ChargeReadyParticle", data.chargeReady, kPlayerSortingOrder - 2, false);

    // The revive blast ends itself (its component comes with the abilities).
    engine::GameObject& blast =
        Child(scene, root, "ReviveBlast", data.reviveBlast, kPlayerSortingOrder + 3, false);

    engine::GameObject& trailObject = scene.CreateObject("Trail", &root);
    auto& trail = trailObject.AddComponent<engine::TrailRenderer>();
    trail.time = data.trailTime;
    trail.startColor = engine::Color::White();
    // White with zero alpha, so the tail thins out instead of darkening.
    trail.endColor = engine::Color::White().WithAlpha(0.0f);
    trail.startWidth = 0.25f;
    trail.sortingOrder = kPlayerSortingOrder - 3;

    engine::GameObject& flameObject = scene.CreateObject("FlameTrail", &root);
    auto& flame = flameObject.AddComponent<engine::ParticleSystem>();
    flame.sprite = "flame";
    flame.looping = true;
    // Both rates are zero, so the flame is ready but silent until other code raises one.
    flame.emission.rateOverTime = 0.0f;
    flame.emission.rateOverDistance = 0.0f;
    flame.startLifetime = 0.6f;
    flame.startSpeed = 0.4f;
    flame.startSize = 0.45f;
    flame.startColor = engine::Color{1.0f, 0.5f, 0.1f, 0.9f};
    flame.colorOverLifetime = true;
    flame.endColor = engine::Color{1.0f, 0.2f, 0.0f, 0.0f};
    // With a life of 0.6 s this cap allows roughly 330 particles per second.
    flame.maxParticles = 200;
    flame.sortingOrder = kPlayerSortingOrder - 4;

    // The axis is a root object, not a child of the player, so the machine's own rotation does not
    // turn it. The dash target hangs under the axis and therefore follows the axis's position and
    // rotation.
    engine::GameObject& axis = scene.CreateObject("DashAxis");
    axis.AddComponent<DashAxis>();
    axis.SetPosition(kStartPosition);
    engine::GameObject& target = scene.CreateObject("DashTarget", &axis);

    player.m_Trail = &trail;
    player.m_Collider = &collider;
    player.m_ChargeOrbParticle = &orb;
    player.m_FlameTrail = &flame;
    player.m_ChargeReadyParticle = &chargeReady;
    player.m_Blades = &blades;
    player.m_Renderer = &body;
    player.m_DashAxis = &axis;
    player.m_DashTarget = &target;
    player.m_Shield = &shield;
    player.m_ReviveBlast = &blast;
    player.m_LoadSavedValues = data.loadSavedValues;
    player.m_Life = data.life;
    // Current and initial life start from the same number, so the machine begins at full life.
    player.m_InitialLife = data.life;
    player.m_DashCoolDown = data.dashCoolDown;
    player.m_WalkSpeed = data.walkSpeed;
    player.m_DashSpeed = data.dashSpeed;
    player.m_DashRange = data.dashRange;
    player.m_HitsToSpecialMove = data.hitsToSpecialMove;
    player.m_InvulnerabilityTime = data.invulnerabilityTime;
    player.m_BaseDamage = data.baseDamage;
    player.m_WalkDamage = data.walkDamage;
    player.m_MaxBonusCapacity = data.maxBonusCapacity;
    player.m_TimeToActivate = data.timeToActivate;
    player.m_ComboDuration = data.comboDuration;
    player.m_TimeTiDisableCharge = data.timeTiDisableCharge;
    player.m_SparkChanceToSpawn = data.sparkChanceToSpawn;
    // Current damage starts at the base value; m_BaseDamage keeps that value separately.
    player.m_Damage = data.baseDamage;

    // The result only points at these objects and owns none of them.
    return PlayerParts{&player, &root, &axis};
}

}  // namespace dashfall
