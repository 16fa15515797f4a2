#pragma once

#include "platform/scene/Component.h"

namespace engine {
class Rigidbody2D;
}

namespace dashfall {

/// A drifting space rock: each activation gives it a random push and spin, and the
/// physics carries it from there. Its template takes it back to the pool after a while.
class Aerolito : public engine::Component {
public:
    /// Its rigid body (found on the same object when the template supplies none).
    engine::Rigidbody2D* m_Rigidbody2D = nullptr;
    /// Range of each component of the launch force (and of the point it acts at).
    float m_MinStartForce = 0.0f;
    float m_MaxStartForce = 0.0f;
    /// Template values; no behaviour reads them.
    float m_MinStartScale = 0.0f;
    float m_MaxStartScale = 0.0f;

    void Awake() override;
    void OnEnable() override;
};

}  // namespace dashfall
