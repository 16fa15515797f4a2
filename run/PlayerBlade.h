#pragma once

#include "platform/scene/Component.h"

namespace dashfall {

/// The machine's blades: they turn against the machine's own spin.
class PlayerBlade : public engine::Component {
public:
    /// Degrees per second, turned clockwise.
    float m_RotateSpeed = 400.0f;

    float RotateSpeed() const { return m_RotateSpeed; }
    void SetRotateSpeed(float value) { m_RotateSpeed = value; }

    void Update() override;
};

}  // namespace dashfall
