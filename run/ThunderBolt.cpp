#include "run/ThunderBolt.h"

#include "enemies/EnemyBase.h"
#include "platform/audio/AudioSource.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider2D.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "run/Player.h"
#include "run/SaveKeys.h"
#include "screens/AudioController.h"

#include <algorithm>

namespace dashfall {

void ThunderBolt::Start() {
    m_Damage = SaveKeys::SparkDamage.Get(m_Damage);
    m_FireRate = SaveKeys::SparkFireRate.Get(m_FireRate);
    m_Audio = gameObject().GetComponent<engine::AudioSource>();
}

void ThunderBolt::OnEnable() {
    m_CanCollide = true;
    // A bolt cut off mid-flight by the spark's end starts from the spark again.
    if (m_Particle) {
        m_Particle->SetLocalPosition(engine::Vector3::Zero());
    }
}

void ThunderBolt::Update() {
    // The reach travels with the machine.
    if (Player::instance) {
        gameObject().SetPosition(Player::instance->gameObject().Position());
    }
}

void ThunderBolt::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!m_CanCollide) {
        return;
    }
    if (EnemyBase* enemy = other.gameObject().GetComponent<EnemyBase>()) {
        StartCoroutine(ThunderStrike(enemy));
    }
}

engine::Routine ThunderBolt::ThunderStrike(EnemyBase* enemy) {
    // Kept apart from the component: whether the target still exists is asked of the
    // scene by its object, before anything of it is read.
    engine::GameObject* const target = &enemy->gameObject();
    engine::ParticleSystem* const bolt =
        m_Particle ? m_Particle->GetComponent<engine::ParticleSystem>() : nullptr;
    m_CanCollide = false;

    while (IsInScene(target, enemy) && enemy->Life() > 0.0f) {
        SetEmission(bolt, 0.0f);
        co_await engine::WaitForSeconds(m_FireRate);

        PlayStrike();
        float counter = 0.0f;

        // Outward flight. A target that leaves the scene on the way (killed by the dash,
        // back in the pool) is not struck there, nor followed if the pool lends it out
        // again before the bolt arrives: the bolt finishes at the spot it was last seen.
        bool lost = false;
        engine::Vector3 aim = m_Particle ? m_Particle->Position() : engine::Vector3::Zero();
        do {
            const float dt = engine::Time::DeltaTime();
            SetEmission(bolt, kFlightEmissionRate);
            counter += dt;
            lost = lost || !IsInScene(target, enemy);
            if (!lost) {
                aim = target->Position();
            }
            MoveParticle(aim, dt);
            co_await engine::NextFrame();
        } while (counter < kFlightTime);

        if (!lost && IsInScene(target, enemy)) {
            enemy->TakeDamage(m_Damage);
        }
        counter = 0.0f;

        // Return flight to the bolt's own position.
        do {
            const float dt = engine::Time::DeltaTime();
            SetEmission(bolt, kFlightEmissionRate);
            counter += dt;
            MoveParticle(gameObject().Position(), dt);
            co_await engine::NextFrame();
        } while (counter < kFlightTime);
    }

    m_CanCollide = true;
}

bool ThunderBolt::IsInScene(const engine::GameObject* target, const EnemyBase* enemy) const {
    const auto& objects = scene().Objects();
    const bool exists = std::any_of(objects.begin(), objects.end(), [target](const auto& o) {
        return o.get() == target && !o->IsDestroyed();
    });
    return exists && enemy->IsActiveAndEnabled();
}

void ThunderBolt::SetEmission(engine::ParticleSystem* bolt, float rate) const {
    if (bolt) {
        bolt->emission.rateOverTime = rate;
    }
}

void ThunderBolt::MoveParticle(const engine::Vector3& goal, float deltaTime) const {
    if (!m_Particle) {
        return;
    }
    const float share = std::min(1.0f, deltaTime * m_ProjetilSpeed);
    m_Particle->SetPosition(engine::Lerp(m_Particle->Position(), goal, share));
}

void ThunderBolt::PlayStrike() const {
    if (m_Audio && !AudioController::IsSoundMute()) {
        m_Audio->Play();
    }
}

}  // namespace dashfall
