#pragma once

#include "enemies/EnemyBase.h"
#include "platform/math/Vector3.h"
#include "platform/routine/Routine.h"

namespace dashfall {

class HunterGun;

/// A gunship that glides from one random point of the screen to the next, spinning on
/// the way, and fires a two-gun salvo at every stop.
class Hunter : public EnemyBase {
public:
    /// Its two guns, on child objects (template).
    HunterGun* m_Gun_01 = nullptr;
    HunterGun* m_Gun_02 = nullptr;
    /// Largest spin while travelling, degrees per frame.
    float m_AngularSpeed = 0.0f;
    /// Travel interpolation factor per second: the approach slows near the point.
    float m_MoveSpeed = 0.0f;
    /// Seconds of pause at each stop.
    float m_TimeToMove = 0.0f;

    /// Margins of the stops from the screen edges, pixels: clear of the thumb at the
    /// bottom and of the interface at the top.
    static constexpr int kLeftMargin = 200;
    static constexpr int kRightMargin = 100;
    static constexpr int kBottomMargin = 200;
    static constexpr int kTopMargin = 350;
    /// A stop is reached this close to its point, world units.
    static constexpr float kArrivalDistance = 0.1f;

    void OnEnable() override;
    void OnDisable() override;

protected:
    void CustomStart() override;

private:
    engine::Routine SpecialBehaviour();
    /// A random stop inside the margins, as a world point on the root's plane.
    engine::Vector3 PickStop() const;
};

}  // namespace dashfall
