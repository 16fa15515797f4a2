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
