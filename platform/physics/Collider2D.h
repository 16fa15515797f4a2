#pragma once

#include "platform/math/Vector2.h"
#include "platform/physics/WorldShape.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

#include <cstddef>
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
    /// Room for this many corners in both step shapes, so that joining the world late (a
    /// pooled object's first activation) does not allocate.
    void ReserveCorners(std::size_t count) {
        m_Shapes[0].points.reserve(count);
        m_Shapes[1].points.reserve(count);
    }

private:
    friend class PhysicsWorld;

    Pose2D CurrentPose() const { return PoseOf(gameObject()); }
    static Pose2D PoseOf(const GameObject& go) {
        if (go.Parent() != nullptr) {
            return ChildPose(go);
        }
        // Root objects (most colliders) read their local transform directly.
        return PoseFrom(go.LocalPosition(), go.LocalRotation(), go.LocalScale());
    }
    static Pose2D PoseFrom(Vector3 position, const Quaternion& q, Vector3 scale) {
        Pose2D pose;
        pose.position = position.xy();
        // The image of the x axis under the (unit) rotation, without a full rotate.
        pose.cos = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        pose.sin = 2.0f * (q.x * q.y + q.z * q.w);
        pose.scale = scale.xy();
        return pose;
    }
    static Pose2D ChildPose(const GameObject& go);

    PhysicsWorld* m_World = nullptr;
    int m_Proxy = -1;  // index in the world's proxies
    std::uint32_t m_Id = 0;
    // While in the world, its step state lives in the world's proxy; the collider keeps
    // it when it leaves (m_Anchor, m_HasPrevious, m_LastStep and, for a circle, its last
    // shape in m_Shapes[m_Current]), so that rejoining within the step keeps the path.
    // Other shapes keep the last two steps' shapes here; m_Shapes[m_Current] is the
    // newest. A circle's slot also holds the last step's circle while it sweeps.
    WorldShape m_Shapes[2];
    Vector2 m_Anchor;  // the object's position at the last step
    std::uint8_t m_Current = 0;
    std::uint64_t m_LastStep = 0;  // the world step the kept state is from
    bool m_HasPrevious = false;

protected:
    bool m_IsCircle = false;  // a CircleCollider2D: the world builds its shape inline
};

}  // namespace engine
