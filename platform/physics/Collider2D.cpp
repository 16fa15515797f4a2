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

namespace {

struct WorldTransform {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// An object's place in the world in one walk up its parents, by the same sums as its
// Position(), Rotation() and LossyScale(), each of which would walk them again.
WorldTransform WorldOf(const GameObject& go) {
    const GameObject* parent = go.Parent();
    if (parent == nullptr) {
        return {go.LocalPosition(), go.LocalRotation(), go.LocalScale()};
    }
    const WorldTransform up = WorldOf(*parent);
    const Vector3 local = go.LocalPosition();
    const Vector3 ls = go.LocalScale();
    const Vector3 scaled{local.x * up.scale.x, local.y * up.scale.y, local.z * up.scale.z};
    WorldTransform w;
    w.position = up.position + up.rotation * scaled;
    w.rotation = (up.rotation * go.LocalRotation()).Normalized();
    w.scale = {up.scale.x * ls.x, up.scale.y * ls.y, up.scale.z * ls.z};
    return w;
}

}  // namespace

Pose2D Collider2D::ChildPose(const GameObject& go) {
    const WorldTransform w = WorldOf(go);
    return PoseFrom(w.position, w.rotation, w.scale);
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
