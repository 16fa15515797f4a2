#pragma once

#include "platform/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

/// A circle trigger. The radius grows with the larger of the object's x and y scale.
class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() { m_IsCircle = true; }

    /// In the object's local units.
    float radius = 0.5f;

    /// The world circle at a pose; the physics world calls it for its circles directly.
    void Circle(const Pose2D& pose, Vector2& centre, float& worldRadius) const {
        const float s = std::max(std::fabs(pose.scale.x), std::fabs(pose.scale.y));
        centre = pose.Apply(offset);
        worldRadius = std::fabs(radius) * s;
    }

protected:
    void BuildShape(const Pose2D& pose, WorldShape& out) const override;
    float LocalReach() const override;
};

}  // namespace engine
