#pragma once

#include "platform/math/Vector2.h"
#include "platform/physics/WorldShape.h"
#include "platform/scene/Component.h"

#include <cstdint>

namespace engine {

class PhysicsWorld;

/// A trigger shape on a scene object. While enabled and its object is active in the scene
/// it takes part in its scene's physics world; every component of its object is told
/// (OnTriggerEnter2D) when a contact with another collider begins. There is no solver:
/// colliders never push each other.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    /// Centre of the shape in the object's local space (scaled and turned with the object).
    Vector2 offset;
    /// Sweeps the path moved since the last step, so a fast mover (a dash) cannot pass
    /// through a thin collider between two steps.
    bool continuous = false;

    /// The shape in world space from the object's transform right now.
    void ComputeWorldShape(WorldShape& out) const;
    /// Whether a world point lies inside (or on) the shape right now.
    bool OverlapPoint(Vector2 point) const;
    /// Farthest reach of the shape from the object's origin, in world units.
    float BoundingRadius() const;
    /// Registration number in the physics world (0 while outside it); it changes each time
    /// the collider joins, and orders contact delivery.
    std::uint32_t ContactId() const { return m_Id; }
    bool IsRegistered() const { return m_World != nullptr; }

    void OnEnable() final;
    void OnDisable() final;

protected:
    Collider2D() = default;
    virtual void BuildShape(const Pose2D& pose, WorldShape& out) const = 0;
    /// Largest distance of the shape from the local origin, in local units (unscaled).
    virtual float LocalReach() const = 0;

private:
    friend class PhysicsWorld;

    Pose2D CurrentPose() const;

    PhysicsWorld* m_World = nullptr;
    int m_Proxy = -1;  // index in the world's proxies
    std::uint32_t m_Id = 0;
    // The shapes of the last two steps; m_Shapes[m_Current] is the newest.
    WorldShape m_Shapes[2];
    Vector2 m_Anchor;  // the object's position at the last step
    std::uint8_t m_Current = 0;
    std::uint64_t m_LastStep = 0;  // the world step that built m_Shapes[m_Current]
    bool m_HasPrevious = false;
};

}  // namespace engine
