/*
 * Turns a box's size and offset into four world corners for the physics shapes.
 */
#include "platform/physics/BoxCollider2D.h"

#include <cmath>

namespace engine {

void BoxCollider2D::BuildShape(const Pose2D& pose, WorldShape& out) const {
    // A negative size counts as positive, which keeps the corners below counter-clockwise in local
    // space.
    const float hx = std::fabs(size.x) * 0.5f;
    const float hy = std::fabs(size.y) * 0.5f;
    out.centre = pose.Apply(offset);
    out.points.resize(4);
    out.points[0] = pose.Apply(offset + Vector2{-hx, -hy});
    out.points[1] = pose.Apply(offset + Vector2{hx, -hy});
    out.points[2] = pose.Apply(offset + Vector2{hx, hy});
    out.points[3] = pose.Apply(offset + Vector2{-hx, hy});
    out.FinishPolygon();
}

float BoxCollider2D::LocalReach() const {
    // Offset length plus half the diagonal: never too small, sometimes larger than needed.
    return offset.Magnitude() + (size * 0.5f).Magnitude();
}

}  // namespace engine
