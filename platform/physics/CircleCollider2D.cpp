#include "platform/physics/CircleCollider2D.h"

#include <cmath>

namespace engine {

void CircleCollider2D::BuildShape(const Pose2D& pose, WorldShape& out) const {
    Shape(pose, out);
}

float CircleCollider2D::LocalReach() const {
    return offset.Magnitude() + std::fabs(radius);
}

}  // namespace engine
