/*
 * Drives the boss with two endless coroutines, one that alternates moving and attacking and one
 * that calls minions. MovingAround awaits Move until counter reaches the cooldown, then awaits one
 * of the two attacks of the current form, so gliding and attacking take turns. Update merely flips
 * m_FirstForm, which both loops read at their next choice, so an attack already running is played
 * to its end. Die stops both loops before it moves the root away.
 */
#include "bosses/Oracle.h"

#include "bosses/BossLifeBar.h"
#include "bosses/OracleScriptable.h"
#include "enemies/BulletBase.h"
#include "enemies/GenericObjectPooling.h"
#include "platform/audio/ClipNames.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "run/SpawnController.h"

namespace dashfall {
namespace {

constexpr const char* kTag = "Oracle";
GenericObjectPooling* Pool() {
    return GenericObjectPooling::instance;
}

// Replaces whatever depth the camera returns with 0, so hop targets and spawned objects lie in one
// plane.
engine::Vector3 WorldAt(int x, int y) {
    const engine::Vector3 w = engine::Camera::ScreenToWorld(
        engine::Vector3{static_cast<float>(x), static_cast<float>(y), 0.0f});
    return {w.x, w.y, 0.0f};
}

// Accepts null, so callers can pass emitters that are not set. A rate of 0 stops new particles and
// leaves those already out to finish.
void SetRate(engine::ParticleSystem* particles, float rate) {
    if (particles) {
        particles->emission.rateOverTime = rate;
    }
}

}  // namespace

engine::GameObject& Oracle::Root() {
    return m_Parent ? *m_Parent : gameObject();
}

void Oracle::CustomStart() {
    if (const auto* a = dynamic_cast<const OracleScriptable*>(m_BasicSettings.get())) {
        m_CoolDownToRandomAttack = a->coolDownToRandomAttack;
        m_RainLoops = a->rainLoops;
        m_RainFireRate = a->rainFireRate;
        m_RainSpeed = a->rainSpeed;
        m_MissileFireRate = a->missileFireRate;
        m_MissileLoops = a->missileLoops;
        m_MoveSpeed = a->moveSpeed;
        m_LaserBeamRotationSpeed = a->laserBeamRotationSpeed;
        m_LaserBeamAttackDuration = a->laserBeamAttackDuration;
        m_AntecipationTime = a->antecipationTime;
        m_ExplosiveOrbLoops = a->explosiveOrbLoops;
        m_ExplosiveOrbRate = a->explosiveOrbRate;
        m_EnemySpawnRateFirstForm = a->firstForm_MegaSonicSpawnRate;
        m_EnemySpawnRateSecondForm = a->secondForm_BannerSpawnRate;
    }
    // Both emitters are fitted to the laser's wind-up: with m_AntecipationTime 2, an orb particle
    // born as the charge begins lives 2 seconds, until the beam comes on.
    if (m_ChargeEnergy) {
        m_ChargeEnergy->duration = m_AntecipationTime;
    }
    if (m_CentralOrb) {
        m_CentralOrb->startLifetime = m_AntecipationTime;
    }
    if (m_BossLifeBar) {
        m_BossLifeBar->UpdateLifeBar();
    }
    // Both loops read the tuning fields at once, so they start after the asset has been copied.
    m_MovingRoutine = StartCoroutine(MovingAround());
    m_SpawnRoutine = StartCoroutine(SpawnEnemies());
}

void Oracle::OnEnable() {
    if (!m_BossLifeBar) {
        m_BossLifeBar = BossLifeBar::ForBoss(*this, kTag);
    }
    if (m_BossLifeBar) {
        m_BossLifeBar->Bind(*this);
    }
}

void Oracle::OnDisable() {
    if (m_BossLifeBar) {
        m_BossLifeBar->Unbind(*this);
    }
    // A sweep that is cut short does not reach its own switch-off, so the beam is closed here as
    // well.
    if (m_LaserBeam) {
        m_LaserBeam->SetActive(false);
    }
    m_Attack = "";
}

void Oracle::Update() {
    // Half counts as reached: with 400 at the start, the switch comes at 200. The test stays true
    // on later frames, and ActivateSecondForm then returns at once.
    if (m_Life <= m_InitialLife * 0.5f) {
        ActivateSecondForm();
    }
}

void Oracle::ActivateSecondForm() {
    if (!m_FirstForm) {
        return;
    }
    SetRate(m_SecondFormParticle, 100.0f);
    m_FirstForm = false;
}

engine::Routine Oracle::MovingAround() {
    counter = 0.0f;
    for (;;) {
        // The cooldown is tested between glides, not during them: with a cooldown of 5 and counter
        // at 4.8, one more whole glide is made before the attack.
        while (counter < m_CoolDownToRandomAttack && m_CanMoveAround) {
            co_await StartCoroutine(Move());
        }
        if (m_AttackFeedbackParticle) {
            m_AttackFeedbackParticle->SetActive(true);
        }
        co_await engine::WaitForSeconds(1.0f);
        // The form is read after the one-second warning, so a switch during that second already
        // changes the attack. A pick of 2 means rain or orbs, the other value missiles or laser.
        const int pick = engine::Random::Range(1, 3);
        // One call per branch: a conditional between two routine calls inside co_await
        // leaves GCC destroying a temporary that lives in the finished routine's frame.
        if (m_FirstForm && pick == 2) {
            co_await StartCoroutine(BulletRain());
        } else if (m_FirstForm) {
            co_await StartCoroutine(LauchMissile());
        } else if (pick == 2) {
            co_await StartCoroutine(ExplosiveOrbs());
        } else {
            co_await StartCoroutine(RotatingLaserBeam());
        }
        m_Attack = "";
        counter = 0.0f;
        co_await engine::NextFrame();
    }
}

engine::Routine Oracle::Move() {
    engine::GameObject& root = Root();
    // The origin is the first candidate: a root at least 3 units away glides there without a draw,
    // while a nearer one waits for a random point that is far enough. Targets have depth 0, so the
    // root's own depth is drawn to 0 as well.
    engine::Vector3 target{};
    while (engine::Distance(root.Position(), target) < kMinHop) {
        target = WorldAt(engine::Random::Range(100, engine::Screen::Width() - 100),
                         engine::Random::Range(100, engine::Screen::Height() - 350));
        co_await engine::NextFrame();
    }
    while (engine::Distance(root.Position(), target) > kArrivalDistance) {
        const float dt = engine::Time::DeltaTime();
        // Gliding time alone counts towards the next attack; the frames spent drawing a target do
        // not.
        counter += dt;
        root.SetPosition(engine::Lerp(root.Position(), target, dt * m_MoveSpeed));
        co_await engine::NextFrame();
    }
}

engine::Routine Oracle::BulletRain() {
    m_Attack = "rain";
    for (std::int32_t i = 0; i < m_RainLoops; ++i) {
        // The wait precedes the drop, so twenty bullets at 0.1 seconds take 2 seconds and the
        // first appears after 0.1.
        co_await engine::WaitForSeconds(m_RainFireRate);
        engine::GameObject* bullet = Pool() ? Pool()->GetPooledObject("OracleBullet") : nullptr;
        // A round without a pooled bullet is lost, not retried; its wait is already spent, so the
        // attack keeps its length.
        if (!bullet) {
            continue;
        }
        if (auto* b = bullet->GetComponent<BulletBase>()) {
            b->SetSpeed(m_RainSpeed);
        }
        bullet->SetPosition(
            WorldAt(engine::Random::Range(0, engine::Screen::Width()), engine::Screen::Height()));
        // Activated last, so anything that runs on enabling finds speed and position already set.
        bullet->SetActive(true);
    }
}

engine::Routine Oracle::LauchMissile() {
    m_Attack = "missiles";
    for (int i = 0; static_cast<float>(i) < m_MissileLoops; ++i) {
        co_await engine::WaitForSeconds(m_MissileFireRate);
        engine::GameObject* missile = Pool() ? Pool()->GetPooledObject("HomingMissile") : nullptr;
        if (!missile) {
            continue;
        }
        missile->SetPosition(Root().Position());
        // Set on every launch, since a pooled missile may still hold the rotation of its last
        // flight.
        missile->SetRotation(engine::Quaternion::FromZ(180.0f));
        missile->SetActive(true);
    }
}

engine::Routine Oracle::ExplosiveOrbs() {
    m_Attack = "orbs";
    for (std::int32_t i = 0; i < m_ExplosiveOrbLoops; ++i) {
        co_await engine::WaitForSeconds(m_ExplosiveOrbRate);
        engine::GameObject* orb = Pool() ? Pool()->GetPooledObject("OracleExplosion") : nullptr;
        if (!orb) {
            continue;
        }
        // On a 1920 by 1080 screen the bounds are 200 to 1820 for x and 200 to 730 for y; the
        // height must exceed 550 pixels for the y range to hold.
        orb->SetPosition(WorldAt(engine::Random::Range(200, engine::Screen::Width() - 100),
                                 engine::Random::Range(200, engine::Screen::Height() - 350)));
        orb->SetActive(true);
    }
}

engine::Routine Oracle::RotatingLaserBeam() {
    m_Attack = "laser";
    engine::GameObject& root = Root();
    // Keeps the root's depth, so only the distance in the plane has to shrink to kArrivalDistance.
    const engine::Vector3 origin{0.0f, 0.0f, root.Position().z};
    while (engine::Distance(root.Position(), origin) > kArrivalDistance) {
        root.SetPosition(
            engine::Lerp(root.Position(), origin, engine::Time::DeltaTime() * m_MoveSpeed));
        co_await engine::NextFrame();
    }
    // The emitters run for the wind-up alone and are shut off just before the beam opens.
    SetRate(m_CentralOrb, 10.0f);
    SetRate(m_ChargeEnergy, 20.0f);
    co_await engine::WaitForSeconds(m_AntecipationTime);
    SetRate(m_CentralOrb, 0.0f);
    SetRate(m_ChargeEnergy, 0.0f);
    if (m_LaserBeam) {
        m_LaserBeam->SetActive(true);
    }
    for (float t = 0.0f; t < m_LaserBeamAttackDuration;) {
        const float dt = engine::Time::DeltaTime();
        root.RotateZ(m_LaserBeamRotationSpeed * dt);
        // Summing frame times makes the sweep independent of the frame rate: 3 seconds at 90
        // degrees per second turn about 270 degrees, plus at most one frame's worth.
        t += dt;
        co_await engine::NextFrame();
    }
    if (m_LaserBeam) {
        m_LaserBeam->SetActive(false);
    }
    co_await engine::WaitForSeconds(1.0f);
    for (float t = 0.0f; t < 1.0f;) {
        const float dt = engine::Time::DeltaTime();
        // At 60 frames a second each step closes a sixth of the remaining turn, so after one
        // second next to nothing is left and the boss moves on upright.
        root.SetRotation(engine::Lerp(root.Rotation(), engine::Quaternion::Identity(), dt * 10.0f));
        t += dt;
        co_await engine::NextFrame();
    }
}

engine::Routine Oracle::SpawnEnemies() {
    for (;;) {
        // Read once before the wait, so rate and minion belong together: a switch during the wait
        // still brings a MegaSonic, and the first HyperFire comes a round later.
        const bool first = m_FirstForm;
        co_await engine::WaitForSeconds(first ? m_EnemySpawnRateFirstForm
                                              : m_EnemySpawnRateSecondForm);
        if (SpawnController::instance) {
            SpawnController::instance->Spawn(first ? "MegaSonic" : "HyperFire", true);
        }
        co_await engine::NextFrame();
    }
}

void Oracle::TakeDamage(float damage) {
    TakeBossDamage(m_BossLifeBar, damage, engine::ClipNames::kOracleHit,
                   engine::ClipNames::kOracleDeath);
}

engine::Routine Oracle::Die() {
    engine::GameObject* effect = PlaceDeathEffect();
    // A dead boss attacks and calls no more while time runs slow.
    StopCoroutine(m_MovingRoutine);
    StopCoroutine(m_SpawnRoutine);
    // Stopping the attack loop can leave a sweep unfinished, so the beam is closed by hand.
    if (m_LaserBeam) {
        m_LaserBeam->SetActive(false);
    }
    Root().SetPosition(kOffArena);
    BeginDeathSlowdown();
    co_await engine::WaitForSeconds(kDeathSlowSeconds);
    EndDeathSlowdown();
    // Counted off once already at the killing hit: a second count would let the next wave
    // begin while a minion still lives.
    m_Life = m_InitialLife;
    if (effect) {
        effect->SetActive(true);
    }
    // Comes after m_Life is full again, so code that runs on the disable does not find a killed
    // boss.
    Root().SetActive(false);
    co_await engine::NextFrame();
}

}  // namespace dashfall
