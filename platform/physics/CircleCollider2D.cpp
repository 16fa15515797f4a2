#include "platform/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CircleCollider2D::BuildShape(const Pose2D& pose, WorldShape& out) const {
    const float s = std::max(std::fabs(pose.scale.x), std::fabs(pose.scale.y));
    out.SetCircle(pose.Apply(offset), std::fabs(radius) * s);
}

float CircleCollider2D::LocalReach() const {
    return offset.Magnitude() + std::fabs(radius);
}

}  // namespace engine
