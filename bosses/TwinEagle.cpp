/*
 * Runs a boss whose behaviour depends on its barrier. OnEnable starts three routines side by side:
 * one watches life, one drives movement and attacks, one calls in minions. SpecialBehaviour runs
 * hop cycles with missile volleys while the barrier lives and a timed charge at the player while
 * it is down; the end of the charge raises the barrier again. TakeDamage ignores hits behind the
 * barrier and starts Die once life runs out. Die restores the life, so the same object can be
 * activated again.
 */
#include "bosses/TwinEagle.h"

#include "bosses/BossLifeBar.h"
#include "bosses/BossSound.h"
#include "bosses/TwinEagleScriptable.h"
#include "enemies/Barrier.h"
#include "enemies/GenericObjectPooling.h"
#include "enemies/HomingMissile.h"
#include "platform/audio/ClipNames.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/math/Random.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "run/CameraShake.h"
#include "run/Player.h"
#include "run/SlowMotionDeath.h"
#include "run/SpawnController.h"

namespace dashfall {
namespace {

constexpr const char* kTag = "TwinEagle";
// A hop's turn towards its target lasts this long.
constexpr float kTurnSeconds = 1.0f;
constexpr float kTurnRate = 3.0f;

}  // namespace

// Movement and death act on the parent when one is set, so that the whole boss moves and vanishes,
// not just the object carrying this component.
engine::GameObject& TwinEagle::Root() {
    return m_Parent ? *m_Parent : gameObject();
}

void TwinEagle::CustomStart() {
    // With a missing asset or one of another type, the cast gives null and the fields keep their
    // template values.
    if (const auto* a = dynamic_cast<const TwinEagleScriptable*>(m_BasicSettings.get())) {
        m_MoveSpeed = a->moveSpeed;
        m_TimeBeginMove = a->idleTime;
        m_TimeToMove = a->coolDownBetweenMoves;
        m_AngularVelocity = a->angularVelocity;
        if (m_Barrier) {
            m_Barrier->SetInitialLife(a->barrierLife);
        }
        m_TimeToReturnBarrier = a->timeToReturnBarrier;
        m_FireRate = a->fireRate;
        m_Damage = a->damage;
        m_HomingMissileLifeTime = a->homingMissileLifeTime;
        m_MinionSpawnCoolDown = a->droneSpawnRate;
    }
    if (m_BossLifeBar) {
        m_BossLifeBar->UpdateLifeBar();
    }
}

void TwinEagle::OnEnable() {
    if (!m_BossLifeBar) {
        m_BossLifeBar = BossLifeBar::ForBoss(*this, kTag);
    }
    if (m_BossLifeBar) {
        m_BossLifeBar->Bind(*this);
    }
    StartCoroutine(CustomUpdate());
    StartCoroutine(SpecialBehaviour());
    StartCoroutine(SpawnEnemies());
}

void TwinEagle::OnDisable() {
    StopAllCoroutines();
    // A charge stopped halfway never reaches its own reset, so the flag has to be cleared here.
    m_Charging = false;
    if (m_BossLifeBar) {
        m_BossLifeBar->Unbind(*this);
    }
}

engine::Routine TwinEagle::CustomUpdate() {
    for (;;) {
        if (m_Life < m_InitialLife * 0.5f) {
            m_SecondForm = true;
        }
        co_await engine::NextFrame();
    }
}

engine::Routine TwinEagle::SpecialBehaviour() {
    for (;;) {
        if (m_Barrier && m_Barrier->IsAlive()) {
            // The cycle is awaited to its end, so a barrier broken in the middle of it starts the
            // charge only after the remaining hops.
            co_await StartCoroutine(GoToRandomPlaces());
        } else {
            co_await StartCoroutine(IncreaseSpeedWithNoBarrier());
        }
        // Gives up at least one frame per pass; with m_TimeToReturnBarrier at 0 the charge returns
        // without waiting, and this loop would otherwise spin forever.
        co_await engine::NextFrame();
    }
}

engine::Routine TwinEagle::GoToRandomPlaces() {
    co_await engine::WaitForSeconds(m_TimeBeginMove);
    engine::GameObject& root = Root();
    // The limit is a float, so a fraction adds a hop: 2.5 gives hops 0, 1 and 2.
    for (int hop = 0; static_cast<float>(hop) < m_MoveLoops; ++hop) {
        co_await engine::WaitForSeconds(m_TimeToMove);
        // The margins are in pixels and larger at the top. A 1080 x 1920 screen gives x from 200
        // to 980 and y from 200 to 1570.
        const int x = engine::Random::Range(200, engine::Screen::Width() - 100);
        const int y = engine::Random::Range(200, engine::Screen::Height() - 350);
        const engine::Vector3 w = engine::Camera::ScreenToWorld(
            engine::Vector3{static_cast<float>(x), static_cast<float>(y), 0.0f});
        const engine::Vector3 target{w.x, w.y, 0.0f};
        const engine::Vector2 heading = target.xy() - root.Position().xy();
        float timer = 0.0f;
        do {
            const float dt = engine::Time::DeltaTime();
            // The heading keeps its length, so a distant target turns the boss faster. At 60
            // frames per second the blend factor is 3 / 60 = 0.05.
            const engine::Vector2 up = engine::Lerp(root.Up().xy(), heading, dt * kTurnRate);
            // Opposite directions can cancel to almost nothing, and a zero vector gives no
            // direction to face.
            if (up.SqrMagnitude() > 1e-12f) {
                root.SetUp(up);
            }
            timer += dt;
            co_await engine::NextFrame();
        } while (timer < kTurnSeconds);
        // Each frame covers a share of the remaining distance, so the boss slows down and needs a
        // threshold to arrive. At 5% per frame, 5 units take 77 frames to shrink below 0.1.
        // m_MoveSpeed must be above zero or the loop never ends.
        while (engine::Distance(root.Position(), target) > kArrivalDistance) {
            root.SetPosition(
                engine::Lerp(root.Position(), target, engine::Time::DeltaTime() * m_MoveSpeed));
            co_await engine::NextFrame();
        }
        co_await StartCoroutine(ShootMissile(1));
    }
}

engine::Routine TwinEagle::ShootMissile(int loops) {
    for (int i = 0; i < loops; ++i) {
        if (m_AttackFeedbackParticle) {
            m_AttackFeedbackParticle->SetActive(true);
        }
        co_await engine::WaitForSeconds(m_FireRate);
        for (engine::GameObject* gun : m_Guns) {
            if (gun) {
                Shoot("HomingMissile", *gun);
            }
        }
    }
}

void TwinEagle::Shoot(std::string_view projetilTag, engine::GameObject& from) {
    GenericObjectPooling* pool = GenericObjectPooling::instance;
    if (!pool) {
        return;
    }
    engine::GameObject* projectile = pool->GetPooledObject(projetilTag);
    engine::GameObject* flash = pool->GetPooledObject("ShotParticle");
    if (flash) {
        flash->SetPosition(from.Position());
        flash->SetActive(true);
    }
    if (!projectile) {
        return;
    }
    // Placement, damage and lifetime are set before activation, so that whatever starts with the
    // missile finds them ready.
    projectile->SetPosition(from.Position());
    projectile->SetRotation(from.Rotation());
    if (auto* missile = projectile->GetComponent<HomingMissile>()) {
        missile->SetDamage(m_Damage);
        missile->SetLifeTime(m_HomingMissileLifeTime);
    }
    projectile->SetActive(true);
}

engine::Routine TwinEagle::IncreaseSpeedWithNoBarrier() {
    engine::GameObject& root = Root();
    m_Charging = true;
    for (float timer = 0.0f; timer < m_TimeToReturnBarrier;) {
        const float dt = engine::Time::DeltaTime();
        // Moves at constant speed along the current facing and steers afterwards, so a turn shows
        // in the next frame's step. Without a player it flies straight on.
        root.Translate(root.Up() * (m_MoveSpeed * dt));
        if (Player::instance) {
            const engine::Vector2 toPlayer =
                Player::instance->gameObject().Position().xy() - root.Position().xy();
            const engine::Vector2 up =
                engine::Lerp(root.Up().xy(), toPlayer, dt * m_AngularVelocity);
            if (up.SqrMagnitude() > 1e-12f) {
                root.SetUp(up);
            }
        }
        timer += dt;
        co_await engine::NextFrame();
    }
    m_Charging = false;
    if (m_Barrier) {
        m_Barrier->EnableBarrier();
    }
}

engine::Routine TwinEagle::SpawnEnemies() {
    for (;;) {
        co_await engine::WaitForSeconds(m_MinionSpawnCoolDown);
        if (SpawnController::instance) {
            SpawnController::instance->Spawn("Banner", true);
        }
    }
}

void TwinEagle::TakeDamage(float damage) {
    if (m_Barrier && m_Barrier->IsAlive()) {
        return;
    }
    if (m_BossLifeBar) {
        m_BossLifeBar->UpdateLifeBar();
    }
    if (CameraShake::instance) {
        CameraShake::instance->ShakeScreen();
    }
    PlaceHitEffect("Slash");
    PlaceHitEffect("HitParticle");
    m_Life -= damage;
    PlayBossClip(m_AudioSource, engine::ClipNames::kTwinEagleHit);
    // The active check keeps a further hit on a switched-off boss from running Die twice and
    // lowering EnemiesOnScreen again.
    if (m_Life <= 0.0f && gameObject().ActiveInHierarchy()) {
        // Must come before Die is started, since it would stop that routine too.
        StopAllCoroutines();
        StartCoroutine(Die());
    }
}

engine::Routine TwinEagle::Die() {
    engine::GameObject& root = Root();
    GenericObjectPooling* pool = GenericObjectPooling::instance;
    if (engine::GameObject* effect = pool ? pool->GetPooledObject("BossDeath") : nullptr) {
        effect->SetPosition(root.Position());
        effect->SetActive(true);
    }
    if (SlowMotionDeath::instance) {
        SlowMotionDeath::instance->SlowMotion();
    }
    root.SetActive(false);
    --SpawnController::EnemiesOnScreen;
    m_Life = m_InitialLife;
    co_return;
}

}  // namespace dashfall
