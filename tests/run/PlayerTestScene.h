/*
 * Gives player tests a gtest fixture that runs the engine one fixed frame at a time. Set-up clears
 * the static state, installs in-memory services and loads a bare scene; the builder methods then
 * add the machine, enemies and pool to that scene. A test feeds finger events into the engine's
 * input, ticks frames so the game reacts, and reads the outcome through the raw pointers, the
 * recorded hits or the pool count. Those pointers belong to the scene, so they are good only
 * between BuildPlayer and TearDown.
 */
#pragma once

// A small arena for the player tests: a camera at rest, the player's machine with its
// pivot, effects and life bar, enemies that only record the hits they take, and an
// optional pool. Input goes through the engine's input state, as a finger would.

#include "enemies/Damage.h"
#include "enemies/EnemyBase.h"
#include "enemies/GenericObjectPooling.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/effects/SpriteRenderer.h"
#include "platform/effects/TrailRenderer.h"
#include "platform/engine/Engine.h"
#include "platform/math/Random.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/scenes/SceneManager.h"
#include "platform/services/RecordingAnalytics.h"
#include "platform/services/Services.h"
#include "platform/store/MemoryStore.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "run/CameraShake.h"
#include "run/DashAxis.h"
#include "run/GameController.h"
#include "run/MovementBoxCheck.h"
#include "run/Player.h"
#include "run/SpawnController.h"
#include "run/Tutorial.h"
#include "screens/BackgroundAudio.h"
#include "screens/ShieldButton.h"
#include "screens/UIController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dashfall::testing {

/// An enemy that only records the damage of each hit it takes.
class RecordingEnemy : public EnemyBase {
public:
    // One entry per call, in order of arrival, so repeated hits of equal damage stay countable.
    // The override does not call the base version, so a hit has no other effect.
    std::vector<float> hits;
    void TakeDamage(float damage) override { hits.push_back(damage); }

protected:
    void CustomStart() override {}
};

// Clears class-level state and event listeners, which outlive a scene and would otherwise carry
// over from one test to the next. It runs on both sides of a test; a class with new static state
// that these tests touch needs its reset added here.
inline void ResetPlayerStatics() {
    Player::ResetStatics();
    ShieldButton::ResetStatics();
    GenericObjectPooling::ResetStatics();
    CameraShake::ResetStatics();
    SpawnController::ResetStatics();
    GameController::ResetStatics();
    BackgroundAudio::ResetStatics();
    UIController::PlayerReviveEvent.Clear();
    Tutorial::TutorialStartEvent.Clear();
    MovementBoxCheck::MovementEvent.Clear();
    EnemyBase::ResetStatics();
}

class PlayerTestScene : public ::testing::Test {
protected:
    // Fixed step in seconds, so results don't depend on the speed of the machine running the
    // tests: 30 ticks make half a second.
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        store.Clear();
        events.Clear();
        engine::Services::Reset();
        // The services receive the addresses of fixture members, which is why TearDown resets them
        // before the fixture is destroyed.
        engine::Services::InstallStore(&store);
        engine::Services::InstallAnalytics(&events);
        engine::Services::InstallDefaults();
        ResetPlayerStatics();
        // A fixed seed makes random draws repeat from run to run.
        engine::Random::InitState(1234);
        // The tutorial is done unless a test says otherwise.
        store.SetInt("Tutorial", 0);
        engine::SceneManager::SetSceneList({engine::SceneEntry{"test", nullptr}});
        // Created only after services and statics are ready, since loading the scene may already
        // use them.
        m_Engine = std::make_unique<engine::Engine>();
        m_Engine->LoadFirstScene(0);
    }

    void TearDown() override {
        // The engine goes first, so that anything its scene does while being destroyed still finds
        // the services and static state in place.
        m_Engine.reset();
        ResetPlayerStatics();
        engine::Services::Reset();
    }

    engine::Scene& scene() { return *m_Engine->ActiveScene(); }
    engine::InputState& input() { return m_Engine->InputRaw(); }

    /// The machine with tuning values that keep the arithmetic of the tests simple;
    /// configure changes them before any hook runs.
    Player& BuildPlayer(const std::function<void(Player&)>& configure = {}) {
        // The whole rig is made in one Build call, because the hooks must not run until the links
        // and tuning values at the end of the callback are set.
        scene().Build([&] {
            engine::GameObject& cam = scene().CreateObject("Main Camera");
            cam.SetPosition({0.0f, 0.0f, -10.0f});
            cam.AddComponent<engine::Camera>();

            engine::GameObject& machine = scene().CreateObject("Player");
            machine.tag = "Player";
            player = &machine.AddComponent<Player>();
            collider = &machine.AddComponent<engine::CircleCollider2D>();
            collider->radius = 0.5f;
            collider->continuous = true;
            body = &machine.AddComponent<engine::SpriteRenderer>();
            trail = &machine.AddComponent<engine::TrailRenderer>();
            animator = &machine.AddComponent<engine::Animator>();

            blades = &scene().CreateObject("Blades", &machine);
            shield = &scene().CreateObject("Shield", &machine);
            // Starts inactive, like the two charge effects and the blast below, so a test that
            // later finds one active knows it was switched on during play.
            shield->SetActive(false);
            chargeOrb = &scene().CreateObject("ChargeOrb", &machine);
            chargeOrb->SetActive(false);
            chargeReady = &scene().CreateObject("ChargeReady", &machine);
            chargeReady->SetActive(false);
            // Created without a parent, unlike the effects above, so it does not move with the
            // machine.
            reviveBlast = &scene().CreateObject("ReviveBlast");
            reviveBlast->SetActive(false);

            // The pivot follows the machine after the machine's own step.
            engine::GameObject& axis = scene().CreateObject("DashAxis");
            axis.AddComponent<DashAxis>();
            engine::GameObject& target = scene().CreateObject("DashTarget", &axis);

            engine::GameObject& bar = scene().CreateObject("LifeBar");
            lifeBar = &bar.AddComponent<engine::Image>();
            lifeBarAnimator = &bar.AddComponent<engine::Animator>();

            Player& p = *player;
            p.m_Collider = collider;
            p.m_Renderer = body;
            p.m_Trail = trail;
            p.m_Blades = blades;
            p.m_Shield = shield;
            p.m_ChargeOrbParticle = chargeOrb;
            p.m_ChargeReadyParticle = chargeReady;
            p.m_ReviveBlast = reviveBlast;
            p.m_DashAxis = &axis;
            p.m_DashTarget = &target;
            p.m_LifeBar = lifeBar;
            p.m_LifeBarAnimator = lifeBarAnimator;

            p.m_LoadSavedValues = true;
            p.m_Life = 3.0f;
            p.m_DashCoolDown = 0.5f;
            p.m_WalkSpeed = 10.0f;
            p.m_DashSpeed = 30.0f;
            // Taking speed as units per second, a dash at 30 covers 0.5 units per frame, so a
            // range of 4 takes 8 frames.
            p.m_DashRange = 4.0f;
            p.m_HitsToSpecialMove = 3;
            p.m_InvulnerabilityTime = 1.0f;
            p.m_BaseDamage = 2.0f;
            p.m_WalkDamage = 1.0f;
            p.m_MaxBonusCapacity = 3.0f;
            p.m_TimeToActivate = 2.0f;
            p.m_ComboDuration = 1.0f;
            p.m_TimeTiDisableCharge = 1.0f;
            p.m_SparkChanceToSpawn = 0.5f;
            // The default argument is an empty std::function, and calling that would throw.
            // Running last lets configure override any link or value set above.
            if (configure) {
                configure(p);
            }
        });
        return *player;
    }

    /// An enemy far off the arena until a test moves it; its contact circle has radius r.
    RecordingEnemy& AddEnemy(engine::Vector2 at = {100.0f, 100.0f}, float r = 0.3f) {
        RecordingEnemy* enemy = nullptr;
        scene().Build([&] {
            engine::GameObject& go = scene().CreateObject("Enemy");
            go.tag = "Hunter";
            go.SetPosition(at);
            enemy = &go.AddComponent<RecordingEnemy>();
            // The enemy is its own parent object, as there is no wrapper around it here.
            enemy->m_Parent = &go;
            // With the machine's radius of 0.5, the default 0.3 gives contact once the centres are
            // within 0.8 units, at unit scale.
            go.AddComponent<engine::CircleCollider2D>().radius = r;
        });
        return *enemy;
    }

    /// A pool stocked with `count` plain objects of each tag; "CyberExplosion" copies carry
    /// a player-side Damage component.
    GenericObjectPooling& AddPool(const std::vector<std::string>& tags, int count = 3) {
        GenericObjectPooling* pool = nullptr;
        scene().Build([&] {
            engine::GameObject& go = scene().CreateObject("Pool");
            pool = &go.AddComponent<GenericObjectPooling>();
            for (const std::string& tag : tags) {
                ObjectPoolItem item;
                item.numberOfObjects = count;
                // The tag is captured by copy because the stored prefab can outlive the caller's
                // list of tags.
                item.genericObject = engine::Prefab{tag, true, [tag](engine::GameObject& root) {
                                                        root.tag = tag;
                                                        if (tag == "CyberExplosion") {
                                                            root.AddComponent<Damage>().m_IsPlayer =
                                                                true;
                                                        }
                                                    }};
                pool->itemsToPool.push_back(std::move(item));
            }
        });
        return *pool;
    }

    /// Active pooled objects of a tag.
    int ActiveWithTag(const std::string& tag) const {
        int n = 0;
        // Counts through the static instance; without a pool the result is 0, the same as for a
        // pool with nothing active.
        if (GenericObjectPooling::instance) {
            for (engine::GameObject* o : GenericObjectPooling::instance->m_PooledObjects) {
                n += (o->tag == tag && o->ActiveSelf()) ? 1 : 0;
            }
        }
        return n;
    }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            m_Engine->Tick(kFrame);
        }
    }
    /// Frames of 1/60 s until `seconds` of real time have passed.
    void TickSeconds(double seconds) { Tick(static_cast<int>(std::lround(seconds * 60.0))); }

    /// The screen pixel over a world point, for the resting camera.
    static engine::Vector2 ScreenOf(engine::Vector2 world) {
        // Rounding to whole pixels means the point the game works back to can be off by up to half
        // a pixel on each axis.
        const engine::Vector3 s = engine::Camera::WorldToScreen(world);
        return {std::round(s.x), std::round(s.y)};
    }

    /// A quick tap: down and up between two frames (the touch begins, then ends).
    void Tap(engine::Vector2 world, int finger = 0) {
        // Neither call advances time, so a Tick must follow before the game can respond.
        input().FingerDown(finger, ScreenOf(world));
        input().FingerUp(finger, ScreenOf(world));
    }
    // The finger stays down until Lift is called with the same finger number; ticks in between
    // make it a hold.
    void Press(engine::Vector2 world, int finger = 0) {
        input().FingerDown(finger, ScreenOf(world));
    }
    // Jumps straight to the point; for a gradual drag, call it repeatedly with a Tick between
    // calls.
    void Drag(engine::Vector2 world, int finger = 0) {
        input().FingerMove(finger, ScreenOf(world));
    }
    void Lift(engine::Vector2 world, int finger = 0) { input().FingerUp(finger, ScreenOf(world)); }

    // Needs BuildPlayer first, as player is null until then.
    engine::Vector2 PlayerPos() const { return player->gameObject().Position().xy(); }

    engine::MemoryStore store;
    engine::RecordingAnalytics events;

    // Set by BuildPlayer and not owned. A second call would repoint them to the new machine while
    // the first stays in the scene.
    Player* player = nullptr;
    engine::CircleCollider2D* collider = nullptr;
    engine::SpriteRenderer* body = nullptr;
    engine::TrailRenderer* trail = nullptr;
    engine::Animator* animator = nullptr;
    engine::GameObject* blades = nullptr;
    engine::GameObject* shield = nullptr;
    engine::GameObject* chargeOrb = nullptr;
    engine::GameObject* chargeReady = nullptr;
    engine::GameObject* reviveBlast = nullptr;
    engine::Image* lifeBar = nullptr;
    engine::Animator* lifeBarAnimator = nullptr;

private:
    // Declared after store and events, so even without TearDown it is destroyed before the objects
    // the services point to.
    std::unique_ptr<engine::Engine> m_Engine;
};

}  // namespace dashfall::testing
