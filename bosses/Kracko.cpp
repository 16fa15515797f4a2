/*
 * Runs the boss fight as cooperating coroutines: one loop for the closed body, one for the open
 * body, and a minion spawner beside them. The first loop glides, starts the tentacles' streams and
 * then waits on m_CanMoveRandom, which the streams clear and set again. The last tentacle's death
 * arrives through SetTentaclesLeft, which swaps the loops and enables the body's collider. Update
 * turns the body each frame from the flags those routines leave behind, and Die stops the loops
 * before the slowdown.
 */
#include "bosses/Kracko.h"

#include "bosses/BossLifeBar.h"
#include "bosses/KrackoScriptable.h"
#include "bosses/KrackoTentacle.h"
#include "enemies/GenericObjectPooling.h"
#include "platform/animation/Animator.h"
#include "platform/audio/ClipNames.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "run/SpawnController.h"

namespace dashfall {
namespace {

constexpr const char* kTag = "Kracko";

}  // namespace

// Glides and death move this object, while Update rotates gameObject(), so with a parent set the
// spin leaves the root's rotation alone.
engine::GameObject& Kracko::Root() {
    return m_Parent ? *m_Parent : gameObject();
}

engine::GameObject* Kracko::Body() {
    return &gameObject();
}

void Kracko::CustomStart() {
    if (m_BoxCollider) {
        m_BoxCollider->SetEnabled(false);
    }
    // The bar shows body and tentacles together.
    for (const KrackoTentacle* tentacle : m_Tentacles) {
        if (tentacle && tentacle->m_BasicSettings) {
            // A body of 100 with four tentacles of 50 starts at 300, and each tentacle's
            // TakeDamage later draws on this same pool. The asset's life is read, so the sum does
            // not depend on the tentacle's own start-up.
            m_Life += tentacle->m_BasicSettings->life;
        }
    }
    // Taken after the sum, so the full-life mark includes the tentacles.
    m_InitialLife = m_Life;
    if (const auto* asset = dynamic_cast<const KrackoScriptable*>(m_BasicSettings.get())) {
        m_1_MoveCoolDown = asset->moveCoolDown_1;
        m_2_MoveCoolDown = asset->moveCoolDown_2;
        m_MoveSpeed = asset->moveSpeed;
        m_DelayToShoot = asset->delayToShoot;
        m_FireLoops = asset->fireLoops;
        m_FireRate = asset->fireRate;
        m_ThrustLoops = asset->thrustLoops;
        m_ThrustMoveSpeed = asset->thrustMoveSpeed;
        m_RotationSpeed = asset->rotationSpeed;
        m_EnemiesSpawnCoolDown = asset->hunterSpawnRate;
    }
    if (m_BossLifeBar) {
        m_BossLifeBar->UpdateLifeBar();
    }
    // Both loops read the tuning fields copied above, so they start last.
    firstPhaseRoutine = StartCoroutine(FirstPhase());
    spawnEnemiesRoutine = StartCoroutine(SpawnEnemies());
}

void Kracko::OnEnable() {
    if (!m_BossLifeBar) {
        m_BossLifeBar = BossLifeBar::ForBoss(*this, kTag);
    }
    // The tentacles get the same bar as the body, because their hits redraw it too.
    for (KrackoTentacle* tentacle : m_Tentacles) {
        if (tentacle) {
            tentacle->m_BossLifeBar = m_BossLifeBar;
        }
    }
    if (m_BossLifeBar) {
        m_BossLifeBar->Bind(*this);
    }
}

void Kracko::OnDisable() {
    if (m_BossLifeBar) {
        m_BossLifeBar->Unbind(*this);
    }
    // Resets what SpikeAttack sets, in case the charge is cut short before its own last lines.
    m_SpikeSpinning = false;
    ShowSpikes(false);
}

int Kracko::ShootingTentacles() const {
    int n = 0;
    for (const KrackoTentacle* tentacle : m_Tentacles) {
        // Shoot goes on running when its tentacle is switched off, so the active test is what ends
        // that tentacle's share of the spin at once.
        if (tentacle && tentacle->IsShooting() && tentacle->IsActiveAndEnabled()) {
            ++n;
        }
    }
    return n;
}

void Kracko::Update() {
    // One spin, its rate the sum of the shooting tentacles' shares.
    const float dt = engine::Time::DeltaTime();
    // With m_RotationSpeed 30 and three tentacles shooting this is 90 degrees per second, or 1.5
    // degrees in a frame of 1/60 second.
    float degrees = m_RotationSpeed * static_cast<float>(ShootingTentacles()) * dt;
    if (m_SpikeSpinning) {
        degrees += kSpikeSpin * dt;
    }
    if (degrees != 0.0f) {
        gameObject().RotateZ(degrees);
    }
}

void Kracko::SetTentaclesLeft(std::int32_t value) {
    m_TentaclesLeft = value;
    // m_SecondPhase lets the switch happen once, even if the count is set to zero or below again.
    if (m_TentaclesLeft > 0 || m_SecondPhase) {
        return;
    }
    // TentacleShoot is a coroutine of its own and tests this flag after its delay, so no new
    // streams start once it is set.
    m_SecondPhase = true;
    StopCoroutine(firstPhaseRoutine);
    m_CanMoveRandom = false;
    if (gameObject().ActiveInHierarchy()) {
        secondPhaseRoutine = StartCoroutine(SecondPhase());
    }
    if (m_BoxCollider) {
        m_BoxCollider->SetEnabled(true);
    }
}

void Kracko::SetAttack(bool on) {
    if (m_Animator) {
        m_Animator->SetBool("Attack", on);
    }
}

void Kracko::ShowSpikes(bool on) {
    if (m_Spikes) {
        m_Spikes->SetActive(on);
    }
}

engine::Routine Kracko::SpawnEnemies() {
    for (;;) {
        // The wait comes first, so the first Hunter appears one full cooldown after the start.
        co_await engine::WaitForSeconds(m_EnemiesSpawnCoolDown);
        if (SpawnController::instance) {
            SpawnController::instance->Spawn("Hunter", true);
        }
    }
}

engine::Routine Kracko::MoveToRandomPlaces(float speed) {
    engine::GameObject& root = Root();
    // Targets take the root's own depth, so the distances below measure the plane alone and the
    // arrival test can be met.
    const float z = root.Position().z;
    // The centre is the first candidate. From (4, 1) it is about 4.1 away, so the drawing loop is
    // skipped and the glide goes there; from (1, 0) it is too near, and random points are drawn
    // until one is at least 3 away.
    engine::Vector3 target{0.0f, 0.0f, z};
    while (engine::Distance(root.Position(), target) < kMinGlide) {
        // On a 1920 by 1080 screen the bounds are 100 to 1820 for x and 100 to 730 for y. The
        // height must exceed 450 pixels or the y range turns over.
        const int x = engine::Random::Range(100, engine::Screen::Width() - 100);
        const int y = engine::Random::Range(100, engine::Screen::Height() - 350);
        const engine::Vector3 world = engine::Camera::ScreenToWorld(
            engine::Vector3{static_cast<float>(x), static_cast<float>(y), 0.0f});
        target = {world.x, world.y, z};
        // One draw per frame, so a run of points that are too near does not stall the game.
        co_await engine::NextFrame();
    }
    while (engine::Distance(root.Position(), target) > kArrivalDistance) {
        // Each step covers a share of the remaining way, so the glide slows towards its end. With
        // speed 2 at 60 frames a second the share is 1/30, and 6 units shrink to 0.1 in about two
        // seconds. A speed of 0 would never arrive, and the awaiting loop would hang.
        root.SetPosition(engine::Lerp(root.Position(), target, engine::Time::DeltaTime() * speed));
        co_await engine::NextFrame();
    }
}

engine::Routine Kracko::FirstPhase() {
    co_await engine::WaitForSeconds(2.0f);
    for (;;) {
        // TentacleShoot returns while its streams are still firing, so this gate holds back the
        // next round until Shoot sets the flag again.
        if (!m_CanMoveRandom) {
            co_await engine::NextFrame();
            continue;
        }
        co_await engine::WaitForSeconds(m_1_MoveCoolDown);
        if (m_AttackFeedbackParticle) {
            m_AttackFeedbackParticle->SetActive(true);
        }
        SetAttack(true);
        co_await StartCoroutine(MoveToRandomPlaces(m_MoveSpeed));
        co_await StartCoroutine(TentacleShoot());
        co_await engine::NextFrame();
    }
}

engine::Routine Kracko::TentacleShoot() {
    co_await engine::WaitForSeconds(m_DelayToShoot);
    if (m_SecondPhase) {
        co_return;  // the last tentacle fell during the wait
    }
    for (KrackoTentacle* tentacle : m_Tentacles) {
        if (tentacle && tentacle->IsActiveAndEnabled()) {
            // Not awaited, so the streams run side by side. They run on the boss because a stream
            // must reach its end and release the glide even if its tentacle dies.
            StartCoroutine(tentacle->Shoot());
        }
    }
    co_await engine::NextFrame();
}

engine::Routine Kracko::SecondPhase() {
    co_await engine::WaitForSeconds(m_2_MoveCoolDown);
    for (;;) {
        if (m_AttackFeedbackParticle) {
            m_AttackFeedbackParticle->SetActive(true);
        }
        SetAttack(true);
        co_await StartCoroutine(MoveToRandomPlaces(m_MoveSpeed));
        if (engine::Random::Range(1, 3) == 1) {
            co_await StartCoroutine(SpikeAttack());
        } else {
            co_await StartCoroutine(ShootTowardsPlayer());
        }
        // The first phase leaves this to the tentacles' Shoot; here the loop clears it once the
        // awaited attack is over.
        SetAttack(false);
        co_await engine::WaitForSeconds(m_2_MoveCoolDown);
    }
}

engine::Routine Kracko::SpikeAttack() {
    if (m_Animator) {
        m_Animator->SetTrigger("SpikeAttack");
    }
    co_await engine::WaitForSeconds(3.0f);
    // From here Update adds kSpikeSpin, about 33 degrees per frame at 60 frames a second, until
    // the last glide is over.
    m_SpikeSpinning = true;
    ShowSpikes(true);
    for (std::int32_t i = 0; i < m_ThrustLoops; ++i) {
        co_await StartCoroutine(MoveToRandomPlaces(m_ThrustMoveSpeed));
    }
    m_SpikeSpinning = false;
    ShowSpikes(false);
    if (m_Animator) {
        m_Animator->SetTrigger("FirstForm");
    }
}

engine::Routine Kracko::ShootTowardsPlayer() {
    co_await engine::WaitForSeconds(1.0f);
    for (std::int32_t i = 0; i < m_FireLoops; ++i) {
        if (GenericObjectPooling::instance && m_Eye) {
            GenericObjectPooling::instance->SpawnBullet(*m_Eye, m_Damage);
        }
        // The last shot is followed by a wait too: five shots at 0.2 seconds leave between 1.0 and
        // 1.8 seconds, and the routine returns at 2.0. A missing pool or eye skips the shot but
        // keeps the timing.
        co_await engine::WaitForSeconds(m_FireRate);
    }
}

void Kracko::TakeDamage(float damage) {
    TakeBossDamage(m_BossLifeBar, damage, engine::ClipNames::kKrackoHit,
                   engine::ClipNames::kKrackoDeath);
}

engine::Routine Kracko::Die() {
    // Called while the body still stands where it died; the move below takes it to kOffArena.
    engine::GameObject* effect = PlaceDeathEffect();
    // A dead boss attacks no more while time runs slow.
    StopCoroutine(firstPhaseRoutine);
    StopCoroutine(secondPhaseRoutine);
    StopCoroutine(spawnEnemiesRoutine);
    m_SpikeSpinning = false;
    ShowSpikes(false);
    // Moved away, not switched off, so the object stays active while this routine waits.
    Root().SetPosition(kOffArena);
    BeginDeathSlowdown();
    co_await engine::WaitForSeconds(kDeathSlowSeconds);
    EndDeathSlowdown();
    if (effect) {
        effect->SetActive(true);
    }
    // Counted off once already at the killing hit: a second count would let the next wave
    // begin while a minion still lives.
    m_Life = m_InitialLife;
    Root().SetActive(false);
    co_await engine::NextFrame();
}

}  // namespace dashfall
