#include "enemies/Aerolito.h"

#include "platform/math/Random.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"

namespace dashfall {
namespace {

// Range of the launch spin, an impulse torque.
constexpr float kMinTorque = 0.1f;
constexpr float kMaxTorque = 0.5f;

}  // namespace

void Aerolito::Awake() {
    if (!m_Rigidbody2D) {
        m_Rigidbody2D = gameObject().GetComponent<engine::Rigidbody2D>();
    }
}

void Aerolito::OnEnable() {
    if (!m_Rigidbody2D) {
        return;
    }
    // Draw order is part of the run: force x, force y, point x, point y, torque.
    const float fx = engine::Random::Range(m_MinStartForce, m_MaxStartForce);
    const float fy = engine::Random::Range(m_MinStartForce, m_MaxStartForce);
    const float px = engine::Random::Range(m_MinStartForce, m_MaxStartForce);
    const float py = engine::Random::Range(m_MinStartForce, m_MaxStartForce);
    m_Rigidbody2D->AddForceAtPosition({fx, fy}, {px, py}, engine::ForceMode2D::Force);
    m_Rigidbody2D->AddTorque(engine::Random::Range(kMinTorque, kMaxTorque),
                             engine::ForceMode2D::Impulse);
}

}  // namespace dashfall
