#pragma once

#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Prefab.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Canvas;
class PhysicsWorld;

/// Hears of watched objects (GameObject::WatchDeactivation) that stop being active.
class DeactivationListener {
public:
    virtual void ObjectDeactivated(std::uint32_t number) = 0;

protected:
    ~DeactivationListener() = default;
};

/// A loaded scene: owns its objects, their routines and their physics world.
class Scene {
public:
    Scene(std::string name, int buildIndex);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    /// Disables and destroys every object.
    ~Scene();

    const std::string& Name() const { return m_Name; }
    int BuildIndex() const { return m_BuildIndex; }
    /// Unique per scene made in this process (an address can be reused after an unload).
    std::uint64_t Serial() const { return m_Serial; }

    /// A new active object under parent (a root object when parent is null).
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    /// A copy of a template, built with its hooks held back until it is complete.
    GameObject& Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
    /// Destroys the object and its children at the end of the frame.
    void Destroy(GameObject& object);

    /// Runs fn with hooks held back: objects built inside get Awake and OnEnable after fn
    /// returns, so their fields can be set first.
    template <class F>
    void Build(F&& fn) {
        ++m_Deferring;
        fn();
        if (--m_Deferring == 0) {
            FlushPendingHooks();
        }
    }

    /// The first active object with that name / tag, in creation order.
    GameObject* Find(const std::string& name) const;
    GameObject* FindWithTag(const std::string& tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& o : m_Objects) {
            if (o->m_Destroyed || (!includeInactive && !o->ActiveInHierarchy())) {
                continue;
            }
            if (T* t = o->GetComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    /// Every object in creation order (destroyed ones are gone after the frame ends).
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return m_Objects; }
    std::size_t ComponentCount() const { return m_LiveComponentCount; }

    /// The canvases that have woken, in their objects' creation order. Interface hit
    /// tests and drawing start from these instead of walking every object.
    const std::vector<Canvas*>& Canvases() const { return m_Canvases; }
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(const Canvas& canvas);

    /// The one listener told of watched objects that stop being active, or null. It must
    /// take itself off before it goes.
    void SetDeactivationListener(DeactivationListener* listener) {
        m_DeactivationListener = listener;
    }
    DeactivationListener* GetDeactivationListener() const { return m_DeactivationListener; }

    RoutineScheduler& Routines() { return m_Routines; }
    PhysicsWorld& Physics() { return *m_Physics; }

    // Frame steps, called by the engine.
    void RunStarts();
    void RunUpdates();
    void RunDestroys();

private:
    friend class GameObject;
    friend class Component;

    void Register(Component& c);
    /// Runs a removed component's last hooks and keeps it until the frame ends.
    void Retire(std::unique_ptr<Component> c);
    /// Keeps the update list's bit of c in line with its started and live state.
    void RefreshLive(Component& c) {
        if (c.m_Index < m_Components.size() && m_Components[c.m_Index] == &c) {
            const std::uint64_t bit = std::uint64_t{1} << (c.m_Index & 63);
            std::uint64_t& word = m_Live[c.m_Index >> 6];
            if (c.m_Started && c.IsLive() && !c.m_EmptyUpdate) {
                word |= bit;
            } else {
                word &= ~bit;
            }
        }
    }
    void TellDeactivated(std::uint32_t number) {
        if (m_DeactivationListener) {
            m_DeactivationListener->ObjectDeactivated(number);
        }
    }
    /// Brings a component's hooks in line with its object's state.
    void Sync(Component& c);
    // Inline: every component of an object switched on or off comes through here.
    void SyncOrDefer(Component& c) {
        if (m_Deferring > 0) {
            m_Pending.push_back(&c);
        } else {
            Sync(c);
        }
    }
    void FlushPendingHooks();
    void DestroyNow(GameObject& object);

    std::string m_Name;
    int m_BuildIndex;
    std::uint64_t m_Serial = ++s_LastSerial;
    static inline std::uint64_t s_LastSerial = 0;
    std::vector<std::unique_ptr<GameObject>> m_Objects;
    std::vector<Component*> m_Components;  // creation order
    // One bit per entry of m_Components: started, live and with an Update of its own. The
    // frame loop skips whole words of idle pooled components.
    std::vector<std::uint64_t> m_Live;
    std::vector<Component*> m_StartQueue;
    std::vector<Component*> m_StartScratch;
    std::vector<Component*> m_Pending;
    std::vector<GameObject*> m_ToDestroy;
    std::vector<std::unique_ptr<Component>> m_Retired;
    std::vector<Canvas*> m_Canvases;
    DeactivationListener* m_DeactivationListener = nullptr;
    std::uint64_t m_NextOrder = 0;
    std::uint64_t m_NextObjectSerial = 0;
    std::size_t m_LiveComponentCount = 0;
    int m_Deferring = 0;
    RoutineScheduler m_Routines;
    std::unique_ptr<PhysicsWorld> m_Physics;
};

}  // namespace engine
