#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace dashfall {

class Hunter;

/// One of the hunter's two guns: a salvo of bullets from its own point along its own
/// facing, started by the hunter at each stop.
class HunterGun : public engine::Component {
public:
    /// Shots per salvo (a whole-number count compared with this).
    float m_BulletLoop = 0.0f;
    /// Seconds before each shot.
    float m_FireRate = 0.0f;
    /// Its hunter, whose damage each bullet carries (template).
    Hunter* hunter = nullptr;

    /// Starts one salvo on this gun.
    void Shoot();
    /// One salvo.
    engine::Routine Fire();
};

}  // namespace dashfall
