/*
 * Maintains the object tree, the cached active state and the world transforms. A change of active
 * flag or parent goes through one recursive walk that updates the components and hands their hooks
 * to the scene, which runs them at once or holds them back. Only local transforms are stored, so
 * world values are worked out through the ancestors on request.
 */
#include "platform/scene/GameObject.h"

#include "platform/scene/Scene.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), m_Scene(&scene) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (m_ActiveSelf == active || m_Destroyed) {
        return;
    }
    m_ActiveSelf = active;
    const bool parentActive = m_Parent ? m_Parent->m_ActiveInHierarchy : true;
    UpdateActiveInHierarchy(parentActive, true);
}

// Stops where the result is unchanged, since the subtree below already agrees with it. Switching a
// child on under an inactive parent thus only records its own flag, which the parent's later
// activation picks up.
void GameObject::UpdateActiveInHierarchy(bool parentActive, bool runHooks) {
    const bool now = parentActive && m_ActiveSelf && !m_Destroyed;
    if (now == m_ActiveInHierarchy) {
        return;
    }
    m_ActiveInHierarchy = now;
    // Flags and update bits of all components change before the hooks below run, so a hook sees
    // its siblings in the new state.
    for (auto& c : m_Components) {
        c->m_ObjectActive = now;
        m_Scene->RefreshLive(*c);
    }
    if (!now && m_Watched) {
        m_Scene->TellDeactivated(m_WatchNumber);
    }
    if (!now) {
        // Routines end for good when their object leaves the scene.
        for (auto& c : m_Components) {
            if (!c->m_Routines.empty()) {
                c->KillAllRoutines();
            }
        }
    }
    if (runHooks) {
        // Index loops: a hook may add components or children.
        for (std::size_t i = 0; i < m_Components.size(); ++i) {
            m_Scene->SyncOrDefer(*m_Components[i]);
        }
    }
    // The member is read again for each child, as a hook may have switched this object meanwhile.
    for (std::size_t i = 0; i < m_Children.size(); ++i) {
        m_Children[i]->UpdateActiveInHierarchy(m_ActiveInHierarchy, runHooks);
    }
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == m_Parent || parent == this) {
        return;
    }
    // World values depend on the parent link, so they are taken before it changes. Local scale is
    // kept, so world scale may differ under the new parent.
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    if (m_Parent) {
        m_Parent->RemoveChild(this);
    }
    m_Parent = parent;
    if (parent) {
        parent->m_Children.push_back(this);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    UpdateActiveInHierarchy(parent ? parent->m_ActiveInHierarchy : true, true);
}

void GameObject::RemoveChild(GameObject* child) {
    std::erase(m_Children, child);
}

GameObject* GameObject::FindChild(const std::string& childName) const {
    for (GameObject* c : m_Children) {
        if (c->name == childName) {
            return c;
        }
    }
    // Direct children were all tried first, so a near match beats a deeper one under an earlier
    // sibling.
    for (GameObject* c : m_Children) {
        if (GameObject* found = c->FindChild(childName)) {
            return found;
        }
    }
    return nullptr;
}

Vector3 GameObject::PositionUnderParent() const {
    return m_Parent->TransformPoint(m_LocalPosition);
}

void GameObject::SetPositionUnderParent(Vector3 p) {
    m_LocalPosition = m_Parent->InverseTransformPoint(p);
}

Quaternion GameObject::RotationUnderParent() const {
    return (m_Parent->Rotation() * m_LocalRotation).Normalized();
}

void GameObject::SetRotation(const Quaternion& q) {
    m_LocalRotation = m_Parent ? (m_Parent->Rotation().Inverse() * q).Normalized() : q.Normalized();
}

Vector3 GameObject::LossyScale() const {
    if (!m_Parent) {
        return m_LocalScale;
    }
    const Vector3 p = m_Parent->LossyScale();
    return {p.x * m_LocalScale.x, p.y * m_LocalScale.y, p.z * m_LocalScale.z};
}

void GameObject::WorldPose(Vector3& position, Quaternion& rotation, Vector3& scale) const {
    if (!m_Parent) {
        position = m_LocalPosition;
        rotation = m_LocalRotation;
        scale = m_LocalScale;
        return;
    }
    // The outputs now hold the parent's pose. Position is combined first because it needs the
    // parent's rotation and scale before they are overwritten: parent x 10 and scale 2, unrotated,
    // with local x 3 gives 10 + 3 * 2 = 16.
    m_Parent->WorldPose(position, rotation, scale);
    const Vector3 scaled{m_LocalPosition.x * scale.x, m_LocalPosition.y * scale.y,
                         m_LocalPosition.z * scale.z};
    position = position + rotation * scaled;
    rotation = (rotation * m_LocalRotation).Normalized();
    scale = {scale.x * m_LocalScale.x, scale.y * m_LocalScale.y, scale.z * m_LocalScale.z};
}

Vector3 GameObject::TransformPoint(Vector3 local) const {
    Vector3 position;
    Quaternion rotation;
    Vector3 s;
    WorldPose(position, rotation, s);
    const Vector3 scaled{local.x * s.x, local.y * s.y, local.z * s.z};
    return position + rotation * scaled;
}

Vector3 GameObject::InverseTransformPoint(Vector3 world) const {
    Vector3 position;
    Quaternion rotation;
    Vector3 s;
    WorldPose(position, rotation, s);
    const Vector3 r = rotation.Inverse() * (world - position);
    // An axis of zero scale cannot be inverted and gives 0.
    auto safe = [](float v, float d) { return d != 0.0f ? v / d : 0.0f; };
    return {safe(r.x, s.x), safe(r.y, s.y), safe(r.z, s.z)};
}

void GameObject::RemoveComponent(Component& component) {
    const auto it = std::find_if(m_Components.begin(), m_Components.end(),
                                 [&](const auto& c) { return c.get() == &component; });
    if (it == m_Components.end() || component.m_Destroyed) {
        return;
    }
    // Taken out of the list before its last hooks run, so lookups from those hooks no longer find
    // it.
    std::unique_ptr<Component> owned = std::move(*it);
    m_Components.erase(it);
    m_Scene->Retire(std::move(owned));
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->m_GameObject = this;
    c->m_ObjectActive = m_ActiveInHierarchy;
    Component& ref = *c;
    m_Components.push_back(std::move(c));
    // Listing and registering come before the sync, which may run Awake at once.
    m_Scene->Register(ref);
    m_Scene->SyncOrDefer(ref);
}

}  // namespace engine
