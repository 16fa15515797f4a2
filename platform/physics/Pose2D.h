#pragma once

#include "platform/math/Vector2.h"

namespace engine {

/// Where a collider sits this step: world position, rotation about z and lossy scale.
struct Pose2D {
    Vector2 position;
    float cos = 1.0f;
    float sin = 0.0f;
    Vector2 scale = Vector2::One();

    /// A point in the object's local space (scaled, then turned, then moved) in world space.
    Vector2 Apply(Vector2 local) const {
        const float x = local.x * scale.x;
        const float y = local.y * scale.y;
        return {position.x + cos * x - sin * y, position.y + sin * x + cos * y};
    }
};

}  // namespace engine
