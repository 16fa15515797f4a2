/*
 * Chases the player in Update while a separate routine cycles through rest, warning and fire. The
 * two meet in m_IsCharging, which the routine sets and Update reads to choose the speed. Effects
 * are switched through emission rates, and the damage zone by activating its object.
 */
#include "enemies/HyperFire.h"

#include "platform/audio/AudioSource.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/math/Vector2.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "run/Player.h"
#include "screens/AudioController.h"

namespace dashfall {
namespace {

// Emission rates over time, particles per second.
constexpr float kWarningSparks = 20.0f;
constexpr float kOrbGlow = 1.0f;
constexpr float kFireStream = 300.0f;

void SetEmission(engine::ParticleSystem* system, float rate) {
    if (system) {
        system->emission.rateOverTime = rate;
    }
}

void SetFireZone(engine::GameObject* zone, bool on) {
    if (zone) {
        zone->SetActive(on);
    }
}

}  // namespace

// Without a root, the component's own object moves and turns instead.
engine::GameObject& HyperFire::Body() const {
    return m_Parent ? *m_Parent : gameObject();
}

void HyperFire::CustomStart() {
    const auto* settings = dynamic_cast<const HyperFireScriptable*>(m_BasicSettings.get());
    if (!settings) {
        return;
    }
    m_AngularVelocity = settings->rotationSpeed;
    m_MoveSpeed = settings->moveSpeed;
    m_TimeToCharge = settings->timeToCharge;
    m_InChargeMoveSpeed = settings->inChargeMoveSpeed;
    m_ChargeLifeTime = settings->chargeDuration;
    m_WarningFeedbackTime = settings->warningFeedbackTime;
    // One glow particle lives exactly as long as the warning, so the orb's lifetime follows the
    // tuned time.
    if (m_ChargeOrb) {
        m_ChargeOrb->startLifetime = m_WarningFeedbackTime;
    }
}

void HyperFire::OnEnable() {
    StartCoroutine(SpecialBehaviour());
}

// Stopping the routine in mid-fire skips its own clean-up, so the flag and the damage zone are
// reset here; otherwise the next activation would start fast and burning.
void HyperFire::OnDisable() {
    StopAllCoroutines();
    m_IsCharging = false;
    SetFireZone(m_FireDamage, false);
}

void HyperFire::Update() {
    m_CurrentSpeed = m_IsCharging ? m_InChargeMoveSpeed : m_MoveSpeed;
    engine::GameObject& body = Body();
    const float dt = engine::Time::DeltaTime();
    body.Translate(body.Up() * (m_CurrentSpeed * dt));
    if (!Player::instance) {
        return;
    }
    // Towards the unnormalised vector: a far player turns the heading faster.
    const engine::Vector2 toPlayer =
        Player::instance->gameObject().Position().xy() - body.Position().xy();
    // The factor scales with the frame time: 0.02 s at a steering factor of 2 blends 4% of the
    // way.
    body.SetUp(engine::Lerp(body.Up().xy(), toPlayer, dt * m_AngularVelocity));
}

engine::Routine HyperFire::SpecialBehaviour() {
    // A routine cut short leaves its last emission rates behind, so every run begins by silencing
    // all three effects.
    SetEmission(m_ChargeOrb, 0.0f);
    SetEmission(m_FireCharge, 0.0f);
    SetEmission(m_Warning, 0.0f);
    co_await engine::WaitForSeconds(m_TimeToCharge);
    // With a rest of 3 s, a warning of 1 s and a fire of 2 s, the first fire burns from 4 to 6 s,
    // the next warning starts at 9 s, and the cycle repeats every 6 s.
    for (;;) {
        SetEmission(m_Warning, kWarningSparks);
        SetEmission(m_ChargeOrb, kOrbGlow);
        co_await engine::WaitForSeconds(m_WarningFeedbackTime);

        SetEmission(m_ChargeOrb, 0.0f);
        SetEmission(m_Warning, 0.0f);
        SetEmission(m_FireCharge, kFireStream);
        m_IsCharging = true;
        SetFireZone(m_FireDamage, true);
        // The mute setting is read once per fire, as it starts.
        if (m_Audio && !AudioController::IsSoundMute()) {
            m_Audio->Play();
        }
        co_await engine::WaitForSeconds(m_ChargeLifeTime);

        SetFireZone(m_FireDamage, false);
        m_IsCharging = false;
        SetEmission(m_FireCharge, 0.0f);
        co_await engine::WaitForSeconds(m_TimeToCharge);
    }
}

}  // namespace dashfall
