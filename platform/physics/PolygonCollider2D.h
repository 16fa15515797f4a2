#pragma once

#include "platform/physics/Collider2D.h"

#include <vector>

namespace engine {

/// A convex polygon trigger; points are in the object's local space, offset added.
/// A concave outline acts as its convex hull; fewer than three points touch nothing.
class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vector2> points;

protected:
    void BuildShape(const Pose2D& pose, WorldShape& out) const override;
    float LocalReach() const override;

private:
    mutable std::vector<Vector2> m_Corners;  // world corners before the hull, reused
};

}  // namespace engine
