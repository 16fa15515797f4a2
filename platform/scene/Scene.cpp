/*
 * Drives component hooks and the frame steps over flat lists. A new component gets a slot in the
 * update list and passes through a sync that compares the hooks already fired with its current
 * state; during a build that sync waits in a pending list. First enabling queues it for RunStarts,
 * and only then can RunUpdates reach it, by way of one bit per slot. RunDestroys carries out
 * queued destruction and frees memory after the raw pointer lists are purged.
 */
#include "platform/scene/Scene.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <bit>

namespace engine {

Scene::Scene(std::string name, int buildIndex)
    : m_Name(std::move(name)),
      m_BuildIndex(buildIndex),
      m_Physics(std::make_unique<PhysicsWorld>()) {}

Scene::~Scene() {
    FlushPendingHooks();
    // Roots are gathered first because hooks run by DestroyNow may create objects and so grow
    // m_Objects during the walk.
    std::vector<GameObject*> roots;
    for (const auto& o : m_Objects) {
        if (!o->m_Parent) {
            roots.push_back(o.get());
        }
    }
    for (GameObject* r : roots) {
        DestroyNow(*r);
    }
    m_StartQueue.clear();
    m_Components.clear();
    m_Retired.clear();
    m_Live.clear();
    m_Objects.clear();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    m_Objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& go = *m_Objects.back();
    go.m_Serial = m_NextObjectSerial++;
    if (parent) {
        go.m_Parent = parent;
        parent->m_Children.push_back(&go);
    }
    go.UpdateActiveInHierarchy(parent ? parent->ActiveInHierarchy() : true, true);
    return go;
}

GameObject& Scene::Instantiate(const Prefab& prefab, GameObject* parent) {
    GameObject* root = nullptr;
    // The template's flag is applied before the hooks are released, so a copy left inactive gets
    // no Awake or OnEnable. Inside an outer Build, the hooks wait for that one to finish.
    Build([&] {
        root = &CreateObject(prefab.name, parent);
        if (prefab.build) {
            prefab.build(*root);
        }
        root->SetActive(prefab.active);
    });
    return *root;
}

void Scene::Destroy(GameObject& object) {
    if (object.m_PendingDestroy || object.m_Destroyed) {
        return;
    }
    object.m_PendingDestroy = true;
    m_ToDestroy.push_back(&object);
}

GameObject* Scene::Find(const std::string& name) const {
    for (const auto& o : m_Objects) {
        if (!o->m_Destroyed && o->ActiveInHierarchy() && o->name == name) {
            return o.get();
        }
    }
    return nullptr;
}

GameObject* Scene::FindWithTag(const std::string& tag) const {
    for (const auto& o : m_Objects) {
        if (!o->m_Destroyed && o->ActiveInHierarchy() && o->tag == tag) {
            return o.get();
        }
    }
    return nullptr;
}

// Canvases may arrive out of creation order, so each is placed by serial: 7 joining 2, 5, 9 goes
// before 9.
void Scene::AddCanvas(Canvas& canvas) {
    const std::uint64_t serial = canvas.gameObject().Serial();
    const auto at = std::upper_bound(
        m_Canvases.begin(), m_Canvases.end(), serial,
        [](std::uint64_t s, const Canvas* c) { return s < c->gameObject().Serial(); });
    m_Canvases.insert(at, &canvas);
}

void Scene::RemoveCanvas(const Canvas& canvas) {
    std::erase(m_Canvases, &canvas);
}

void Scene::Register(Component& c) {
    c.m_Order = m_NextOrder++;
    c.m_Index = m_Components.size();
    m_Components.push_back(&c);
    // One word serves 64 slots: the 64th component still fits (1 * 64 < 64 is false), the 65th
    // adds a second word.
    if (m_Live.size() * 64 < m_Components.size()) {
        m_Live.push_back(0);
    }
    ++m_LiveComponentCount;
}

// Each flag is set before its hook, so a hook that leads back here does not fire it twice.
// Liveness is read after Awake, which may disable the component.
void Scene::Sync(Component& c) {
    if (c.m_Destroyed) {
        return;
    }
    GameObject& go = *c.m_GameObject;
    if (go.ActiveInHierarchy() && !c.m_Awoken) {
        c.m_Awoken = true;
        c.Awake();
    }
    const bool live = c.IsActiveAndEnabled();
    if (live && !c.m_EnableFired) {
        c.m_EnableFired = true;
        if (!c.m_Started && !c.m_StartQueued) {
            c.m_StartQueued = true;
            m_StartQueue.push_back(&c);
        }
        c.OnEnable();
    } else if (!live && c.m_EnableFired) {
        c.m_EnableFired = false;
        c.OnDisable();
    }
}

// A hook that calls Build flushes the list again from its start; the flags keep hooks from
// repeating, and the outer loop then finds the list empty.
void Scene::FlushPendingHooks() {
    // Hooks may build more objects; those join the end of the list.
    for (std::size_t i = 0; i < m_Pending.size(); ++i) {
        Component& c = *m_Pending[i];
        if (!c.m_StorageReserved && !c.m_Destroyed) {
            c.m_StorageReserved = true;
            c.ReserveStorage();
        }
        Sync(c);
    }
    m_Pending.clear();
}

void Scene::RunStarts() {
    // Components queued by the Start hooks land in the other vector and wait for the next call.
    m_StartScratch.swap(m_StartQueue);
    m_StartQueue.clear();
    for (Component* c : m_StartScratch) {
        if (c->m_Destroyed || c->m_Started) {
            c->m_StartQueued = false;
            continue;
        }
        if (!c->IsActiveAndEnabled()) {
            // m_StartQueued stays set, so Sync does not queue it a second time.
            m_StartQueue.push_back(c);  // starts once it is live again
            continue;
        }
        c->m_StartQueued = false;
        c->m_Started = true;
        RefreshLive(*c);
        c->Start();
    }
    m_StartScratch.clear();
}

void Scene::RunUpdates() {
    const std::size_t n = m_Components.size();
    std::size_t i = 0;
    while (i < n) {
        // Read again after every Update: a hook may switch components of the same word.
        const std::uint64_t word = m_Live[i >> 6] >> (i & 63);
        // Slot 70 is bit 6 of word 1; with nothing set from there up, (70 | 63) + 1 moves on to
        // slot 128.
        if (word == 0) {
            i = (i | 63) + 1;
            continue;
        }
        i += static_cast<std::size_t>(std::countr_zero(word));
        if (i >= n) {
            break;
        }
        Component* c = m_Components[i];
        if (c->m_Started && c->IsLive()) {
            c->Update();  // the base Update takes its own bit off
        }
        ++i;
    }
}

void Scene::Retire(std::unique_ptr<Component> c) {
    if (c->m_EnableFired) {
        c->m_EnableFired = false;
        c->OnDisable();
    }
    if (c->m_Awoken) {
        c->OnDestroy();
    }
    c->KillAllRoutines();
    c->m_Destroyed = true;
    RefreshLive(*c);
    --m_LiveComponentCount;
    std::erase(m_Pending, c.get());
    // The update list, and perhaps the start queue, still hold the raw pointer, so the memory must
    // last until RunDestroys has purged them.
    m_Retired.push_back(std::move(c));
}

void Scene::RunDestroys() {
    if (m_ToDestroy.empty() && m_Retired.empty()) {
        return;
    }
    // Objects that OnDestroy hooks destroy go at this frame's end too.
    while (!m_ToDestroy.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(m_ToDestroy);
        for (GameObject* o : batch) {
            DestroyNow(*o);
        }
    }
    std::erase_if(m_StartQueue, [](Component* c) { return c->m_Destroyed; });
    std::erase_if(m_Components, [](Component* c) { return c->m_Destroyed; });
    // Slots shift when dead entries go, so the bits are rebuilt from zero: 130 components need
    // (130 + 63) / 64 = 3 words. The index is set before RefreshLive, which ignores a component
    // not found at its slot.
    m_Live.assign((m_Components.size() + 63) / 64, 0);
    for (std::size_t i = 0; i < m_Components.size(); ++i) {
        m_Components[i]->m_Index = i;
        RefreshLive(*m_Components[i]);
    }
    m_Retired.clear();
    std::erase_if(m_Objects, [](const std::unique_ptr<GameObject>& o) { return o->m_Destroyed; });
}

void Scene::DestroyNow(GameObject& object) {
    if (object.m_Destroyed) {
        return;
    }
    // Leave the scene first (OnDisable, routines end), then OnDestroy, children first.
    std::vector<GameObject*> subtree{&object};
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        for (GameObject* child : subtree[i]->m_Children) {
            subtree.push_back(child);
        }
    }
    object.m_ActiveSelf = false;
    object.UpdateActiveInHierarchy(false, true);
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* o = *it;
        // Set before the OnDestroy hooks, so a hook that destroys this object again has no effect.
        o->m_Destroyed = true;
        for (auto& c : o->m_Components) {
            if (c->m_Awoken && !c->m_Destroyed) {
                c->OnDestroy();
            }
            c->KillAllRoutines();
            c->m_Destroyed = true;
            RefreshLive(*c);
            --m_LiveComponentCount;
        }
    }
    // Only the top of the subtree is unlinked; the objects below are destroyed with it and keep
    // their links to each other.
    if (object.m_Parent) {
        object.m_Parent->RemoveChild(&object);
        object.m_Parent = nullptr;
    }
}

}  // namespace engine
