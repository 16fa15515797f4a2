#include "platform/physics/Collider2D.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace engine {

Collider2D::~Collider2D() {
    if (m_World) {
        m_World->Unregister(*this);
    }
}

void Collider2D::OnEnable() {
    if (!m_World) {
        scene().Physics().Register(*this);
    }
}

void Collider2D::OnDisable() {
    if (m_World) {
        m_World->Unregister(*this);
    }
    // An object that leaves the scene (back to its pool) has no path to sweep when it
    // comes back; a collider merely switched off keeps the one it had.
    if (!gameObject().ActiveInHierarchy()) {
        m_HasPrevious = false;
    }
}

Pose2D Collider2D::CurrentPose() const {
    const GameObject& go = gameObject();
    // Root objects (most colliders) read their local transform directly.
    const bool root = go.Parent() == nullptr;
    Pose2D pose;
    pose.position = (root ? go.LocalPosition() : go.Position()).xy();
    // The image of the x axis under the (unit) rotation, without a full rotate.
    const Quaternion q = root ? go.LocalRotation() : go.Rotation();
    pose.cos = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    pose.sin = 2.0f * (q.x * q.y + q.z * q.w);
    pose.scale = (root ? go.LocalScale() : go.LossyScale()).xy();
    return pose;
}

void Collider2D::ComputeWorldShape(WorldShape& out) const {
    BuildShape(CurrentPose(), out);
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    WorldShape shape;
    ComputeWorldShape(shape);
    return ContainsPoint(shape, point);
}

float Collider2D::BoundingRadius() const {
    const Vector3 s = gameObject().LossyScale();
    return LocalReach() * std::max(std::fabs(s.x), std::fabs(s.y));
}

}  // namespace engine
