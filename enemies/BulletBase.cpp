#include "enemies/BulletBase.h"

#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider2D.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "run/Player.h"
#include "screens/AudioController.h"

#include <cstring>

namespace dashfall {

void BulletBase::OnEnable() {
    m_IsHitable = false;
    if (m_Audio && !AudioController::IsSoundMute()) {
        m_Audio->Play();
    }
    // Deactivation ends both; each firing starts them afresh.
    StartCoroutine(LifeRoutine());
    StartCoroutine(HitableRoutine());
}

void BulletBase::RefreshHeading(const engine::Quaternion& rotation) {
    m_HeadingFor = rotation;
    m_Heading = gameObject().Up();
}

void BulletBase::Update() {
    engine::GameObject& go = gameObject();
    const engine::Quaternion q = go.Rotation();
    // Compared bit for bit, so the axis is exactly the one Up() would give. The check
    // stays here, not in a call: every bullet asks every frame, and it seldom turns.
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the bits are the point
    if (std::memcmp(&q, &m_HeadingFor, sizeof q) != 0) [[unlikely]] {
        RefreshHeading(q);
    }
    go.Translate(m_Heading * (m_Speed * engine::Time::DeltaTime()));
}

void BulletBase::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject& target = other.gameObject();
    if (!m_IsHitable || !target.CompareTag("Player")) {
        return;
    }
    if (Player* player = target.GetComponent<Player>()) {
        player->TakeDamage(m_Damage);
    }
    gameObject().SetActive(false);
}

engine::Routine BulletBase::LifeRoutine() {
    co_await engine::WaitForSeconds(m_LifeTime);
    gameObject().SetActive(false);
}

engine::Routine BulletBase::HitableRoutine() {
    co_await engine::WaitForSeconds(m_TimeToBecameHitable);
    m_IsHitable = true;
}

}  // namespace dashfall
