#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace dashfall {

class MegaSonic;

/// The mega sonic's gun: one bullet every fire rate from its own point along its own
/// facing, for as long as the craft flies.
class MegaSonicGun : public engine::Component {
public:
    /// Seconds between shots.
    float m_FireRate = 0.0f;
    /// Template; bullets fly at their own speed.
    float m_BulletSpeed = 0.0f;
    /// Its craft, whose damage each bullet carries (template).
    MegaSonic* megaSonic = nullptr;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Shoot();
};

}  // namespace dashfall
