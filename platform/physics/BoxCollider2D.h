#pragma once

#include "platform/physics/Collider2D.h"

namespace engine {

/// A rectangle trigger centred on the offset; it turns and scales with its object.
class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() { ReserveCorners(4); }

    /// Full width and height in the object's local units.
    Vector2 size = Vector2::One();

protected:
    void BuildShape(const Pose2D& pose, WorldShape& out) const override;
    float LocalReach() const override;
};

}  // namespace engine
