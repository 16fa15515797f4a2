#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Scene;

/// A scene object: name, tag, active flag, parent and children, and a transform
/// (position, rotation about z as a unit quaternion, scale), local and world.
/// The scene owns it; it owns its components.
class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    std::string tag;

    Scene& scene() const { return *m_Scene; }

    // Activation.
    bool ActiveSelf() const { return m_ActiveSelf; }
    /// Active and every ancestor active.
    bool ActiveInHierarchy() const { return m_ActiveInHierarchy; }
    /// Activating runs Awake (first time) and OnEnable at once; deactivating runs
    /// OnDisable at once and ends every routine of this object and its children.
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }
    /// From now on, each time the object stops being active in the scene, the scene's
    /// deactivation listener is told this number (a pool learns which object came back).
    void WatchDeactivation(std::uint32_t number) {
        m_WatchNumber = number;
        m_Watched = true;
    }

    // Hierarchy.
    GameObject* Parent() const { return m_Parent; }
    const std::vector<GameObject*>& Children() const { return m_Children; }
    /// Reparents, keeping the world position unless worldPositionStays is false.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    GameObject* FindChild(const std::string& childName) const;

    // Transform.
    Vector3 LocalPosition() const { return m_LocalPosition; }
    void SetLocalPosition(Vector3 p) { m_LocalPosition = p; }
    Quaternion LocalRotation() const { return m_LocalRotation; }
    void SetLocalRotation(const Quaternion& q) { m_LocalRotation = q; }
    Vector3 LocalScale() const { return m_LocalScale; }
    void SetLocalScale(Vector3 s) { m_LocalScale = s; }

    // A root's world transform is its local one: that case stays inline, the frame asks it
    // thousands of times.
    Vector3 Position() const { return m_Parent ? PositionUnderParent() : m_LocalPosition; }
    void SetPosition(Vector3 p) {
        if (m_Parent) {
            SetPositionUnderParent(p);
        } else {
            m_LocalPosition = p;
        }
    }
    Quaternion Rotation() const { return m_Parent ? RotationUnderParent() : m_LocalRotation; }
    void SetRotation(const Quaternion& q);
    /// World scale, assuming no rotated non-uniform parents.
    Vector3 LossyScale() const;
    /// The object's local y axis in world space.
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    /// Turns about z so that the local y axis points along v.
    void SetUp(Vector2 v) { SetRotation(Quaternion::UpTowards(v)); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    void Translate(Vector3 delta) { SetPosition(Position() + delta); }
    /// Turns about z by degrees (counter-clockwise).
    void RotateZ(float degrees) {
        m_LocalRotation = (m_LocalRotation * Quaternion::FromZ(degrees)).Normalized();
    }
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_Components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_Destroyed) {
                return t;
            }
        }
        return nullptr;
    }
    /// GetComponent<T> for the class T of a role, found by the role instead of a type test
    /// (interface walks ask this of every ancestor).
    template <class T>
    T* GetComponentOfRole(Component::Role role) const {
        for (const auto& c : m_Components) {
            if (c->role() == role && !c->m_Destroyed) {
                return static_cast<T*>(c.get());
            }
        }
        return nullptr;
    }
    /// Searches this object, then its children depth first (inactive ones too when asked).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_ActiveInHierarchy) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (const GameObject* child : m_Children) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !m_ActiveInHierarchy) {
            return;
        }
        for (const auto& c : m_Components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_Destroyed) {
                out.push_back(t);
            }
        }
        for (const GameObject* child : m_Children) {
            child->GetComponentsInChildren<T>(out, includeInactive);
        }
    }
    /// Takes a component off this object: OnDisable and OnDestroy run now, it stops being
    /// found at once and is freed at the end of the frame. A component of another object
    /// is left alone.
    void RemoveComponent(Component& component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }
    bool IsDestroyed() const { return m_Destroyed; }
    /// Rises with each object the scene creates: earlier objects have smaller serials.
    std::uint64_t Serial() const { return m_Serial; }

private:
    friend class Scene;

    void Attach(std::unique_ptr<Component> c);
    void UpdateActiveInHierarchy(bool parentActive, bool runHooks);
    /// World position, rotation and scale in one walk from the root down: the same sums
    /// as Position(), Rotation() and LossyScale(), each worked out once per ancestor.
    void WorldPose(Vector3& position, Quaternion& rotation, Vector3& scale) const;
    Vector3 PositionUnderParent() const;
    void SetPositionUnderParent(Vector3 p);
    Quaternion RotationUnderParent() const;
    void RemoveChild(GameObject* child);

    Scene* m_Scene;
    std::uint64_t m_Serial = 0;
    GameObject* m_Parent = nullptr;
    std::vector<GameObject*> m_Children;
    std::vector<std::unique_ptr<Component>> m_Components;
    Vector3 m_LocalPosition;
    Quaternion m_LocalRotation;
    Vector3 m_LocalScale = Vector3::One();
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = false;
    bool m_Destroyed = false;
    bool m_PendingDestroy = false;
    bool m_Watched = false;
    std::uint32_t m_WatchNumber = 0;
};

}  // namespace engine
