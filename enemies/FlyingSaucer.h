#pragma once

#include "enemies/EnemyBase.h"
#include "platform/routine/Routine.h"

namespace dashfall {

class FlyingSaucerGun;

/// A saucer that spins in place while its gun fires bursts; the gun turns with it, so
/// each burst sweeps round the saucer.
class FlyingSaucer : public EnemyBase {
public:
    /// Degrees the saucer turns per frame; per frame on purpose, so slow motion does not
    /// slow the spin.
    float m_RotationSpeed = 0.0f;
    /// Its gun, on a child object (template).
    FlyingSaucerGun* m_Gun = nullptr;

    void OnEnable() override;
    void OnDisable() override;

protected:
    void CustomStart() override;

private:
    engine::Routine SpecialBehaviour();
};

}  // namespace dashfall
