/*
 * Runs a stationary gunner as a chain of coroutines. Enabling starts SpecialBehaviour, which waits
 * m_FireRate seconds and then repeats a turn to a drawn direction followed by an awaited Attack;
 * disabling stops whatever is under way. While the tutorial is active no loop starts, and shots
 * come from Attack being started from outside. Bullets and the death explosion go through
 * GenericObjectPooling, and either is skipped when no pool exists.
 */
#include "enemies/Zealot.h"

#include "enemies/GenericObjectPooling.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "run/CameraShake.h"
#include "run/Tutorial.h"

namespace dashfall {
namespace {

// How fast the turn closes in on the chosen direction (factor per second).
constexpr float kTurnRate = 20.0f;

// The four directions about the screen axis, chosen by a draw from [1, 5) in this order.
float DirectionFor(int draw) {
    switch (draw) {
        case 1:
            return 0.0f;
        case 2:
            return 90.0f;
        case 3:
            return -90.0f;
        default:
            return 180.0f;
    }
}

void Shake() {
    if (CameraShake::instance) {
        CameraShake::instance->ShakeScreen();
    }
}

}  // namespace

void Zealot::CustomStart() {
    // With settings of another type the cast gives null, and the values the component already
    // holds stay in force.
    const auto* settings = dynamic_cast<const ZealotScriptable*>(m_BasicSettings.get());
    if (!settings) {
        return;
    }
    m_FireRate = settings->fireRate;
    m_AntecipationTime = settings->antecipationTime;
    if (m_Orb) {
        m_Orb->startLifetime = m_AntecipationTime;
    }
}

void Zealot::OnEnable() {
    m_CanFire = true;
    // A disable in mid-attack cuts Attack off before it hides the aim, so the next enable clears
    // what was left showing.
    ShowAim(false);
    if (!Tutorial::IsActive()) {
        StartCoroutine(SpecialBehaviour());
    }
}

void Zealot::OnDisable() {
    StopAllCoroutines();
}

void Zealot::ShowAim(bool on) {
    if (m_Aim) {
        m_Aim->SetActive(on);
    }
    if (m_Particle) {
        m_Particle->SetActive(on);
    }
}

void Zealot::StartAttack() {
    StartCoroutine(Attack());
}

engine::Routine Zealot::SpecialBehaviour() {
    co_await engine::WaitForSeconds(m_FireRate);
    for (;;) {
        if (m_CanFire) {
            const engine::Quaternion facing =
                engine::Quaternion::FromZ(DirectionFor(engine::Random::Range(1, 5)));
            while (gameObject().Rotation() != facing) {
                // Closes a share of the remaining turn per frame: at 60 frames a second, 20 / 60
                // is about a third.
                gameObject().SetRotation(engine::Lerp(gameObject().Rotation(), facing,
                                                      kTurnRate * engine::Time::DeltaTime()));
                co_await engine::NextFrame();
            }
            // Awaiting the attack keeps this loop from turning the body until the bullet has left;
            // m_FireRate is not waited for again.
            co_await StartCoroutine(Attack());
        }
        co_await engine::NextFrame();
    }
}

engine::Routine Zealot::Attack() {
    ShowAim(true);
    co_await engine::WaitForSeconds(m_AntecipationTime);
    FireBullet();
    ShowAim(false);
}

void Zealot::FireBullet() {
    if (GenericObjectPooling::instance) {
        GenericObjectPooling::instance->SpawnBullet(gameObject(), m_Damage);
    }
}

// The work is done before the one co_await, so it needs no later frame once the root is switched
// off.
engine::Routine Zealot::Die() {
    DeathFeedbackEvent.Raise();
    if (m_DestroyText) {
        m_DestroyText->SetActive(false);
    }
    Shake();
    // The position first: the rest of this step runs after the root has left the scene.
    const engine::Vector3 where = gameObject().Position();
    if (m_Parent) {
        m_Parent->SetActive(false);
    }
    GenericObjectPooling* pool = GenericObjectPooling::instance;
    if (engine::GameObject* explosion = pool ? pool->GetPooledObject("Explosion") : nullptr) {
        explosion->SetPosition(where);
        explosion->SetActive(true);
    }
    if (Tutorial::IsActive()) {
        OnTutorialZealotDeadEvent.Raise();
    }
    co_await engine::NextFrame();
}

}  // namespace dashfall
