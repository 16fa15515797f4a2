#pragma once

#include "platform/physics/Collider2D.h"

namespace engine {

/// A circle trigger. The radius grows with the larger of the object's x and y scale.
class CircleCollider2D : public Collider2D {
public:
    /// In the object's local units.
    float radius = 0.5f;

protected:
    void BuildShape(const Pose2D& pose, WorldShape& out) const override;
    float LocalReach() const override;
};

}  // namespace engine
