#pragma once

#include "platform/scene/Component.h"

namespace engine {
class ParticleSystem;
}

namespace dashfall {

/// A trail of particles behind the machine. Two of them follow the player: the combo
/// trail shows while the combo is on, the plain one while it is not.
class PlayerTrail : public engine::Component {
public:
    /// This trail shows the combo (true) or the plain movement (false).
    bool m_ComboTrail = false;

    /// Particles per world unit moved by a combo trail while the combo is on.
    static constexpr float kComboRate = 10.0f;
    /// Particles per world unit moved by a plain trail while the combo is off.
    static constexpr float kPlainRate = 30.0f;

    void Awake() override;
    void Update() override;

private:
    /// The particle system on the same object.
    engine::ParticleSystem* m_Particles = nullptr;
};

}  // namespace dashfall
