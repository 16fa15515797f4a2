#pragma once

#include "platform/routine/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Collider2D;
class Scene;

/// A behaviour attached to one scene object. Hooks fire in this order: Awake (once, when
/// the object is first active in the scene), OnEnable (each time the component becomes
/// live), Start (once, at the start of the frame after its first enabling), Update (each
/// frame while live), OnTriggerEnter2D (a contact begins), OnDisable, OnDestroy.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    /// Once, when a built object is complete, active or not: reserve storage here so that
    /// a pooled object's first activation deep into a run does not allocate.
    virtual void ReserveStorage() {}
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    /// The base form marks the component as one the frame loop can pass over.
    virtual void Update();
    virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    GameObject& gameObject() const { return *m_GameObject; }
    Scene& scene() const;

    /// The component's own switch; hooks and Update run only while it and its object are live.
    bool IsEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    /// The hot-path form of IsActiveAndEnabled, for the frame loop.
    bool IsLive() const { return m_Enabled && !m_Destroyed && m_ObjectActive; }
    /// Enabled and its object active in the scene.
    bool IsActiveAndEnabled() const { return m_GameObject && IsLive(); }

    /// Starts a routine on this component; its first step runs inside this call.
    /// Does nothing (but log) when the object is not active in the scene.
    RoutineHandle StartCoroutine(Routine routine);
    /// Starts a stopped routine again: it resumes after the wait at which it stopped.
    RoutineHandle StartCoroutine(const RoutineHandle& handle);
    void StopCoroutine(RoutineHandle& handle);
    /// Stops every routine of this component (each stays resumable through its handle).
    void StopAllCoroutines();
    /// Routines of this component that have neither ended nor been stopped.
    std::size_t LiveRoutineCount() const;

    /// What the interface's and the renderer's walks ask of every component, answered
    /// without a type test. Layout is a UIRect, Group a CanvasGroup, Sprite a SpriteRenderer,
    /// Trail a TrailRenderer, Particles a ParticleSystem; every component of a role is of
    /// its class.
    enum class Role : std::uint8_t {
        Plain,
        Graphic,
        Canvas,
        Layout,
        Group,
        Sprite,
        Trail,
        Particles
    };
    Role role() const { return m_Role; }
    bool IsDestroyed() const { return m_Destroyed; }

protected:
    explicit Component(Role role) : m_Role(role) {}

private:
    friend class GameObject;
    friend class Scene;

    void KillAllRoutines();
    void PruneRoutines();

    GameObject* m_GameObject = nullptr;
    std::uint64_t m_Order = 0;
    bool m_Enabled = true;
    bool m_StorageReserved = false;
    bool m_Awoken = false;
    bool m_EnableFired = false;
    bool m_Started = false;
    bool m_StartQueued = false;
    bool m_Destroyed = false;
    bool m_ObjectActive = false;  // mirrors the object's ActiveInHierarchy
    bool m_EmptyUpdate = false;   // its Update is the base one, which does nothing
    Role m_Role = Role::Plain;
    std::size_t m_Index = 0;  // place in the scene's update list
    std::vector<std::shared_ptr<RoutineState>> m_Routines;
};

}  // namespace engine
