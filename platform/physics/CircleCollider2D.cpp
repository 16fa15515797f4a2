/*
 * Turns a circle's offset and radius into a world circle, sharing Circle() with the physics world.
 */
#include "platform/physics/CircleCollider2D.h"

#include <cmath>

namespace engine {

void CircleCollider2D::BuildShape(const Pose2D& pose, WorldShape& out) const {
    Vector2 centre;
    float r = 0.0f;
    Circle(pose, centre, r);
    out.SetCircle(centre, r);
}

float CircleCollider2D::LocalReach() const {
    // The farthest point lies straight beyond the centre.
    return offset.Magnitude() + std::fabs(radius);
}

}  // namespace engine
