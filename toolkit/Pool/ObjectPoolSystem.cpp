/*
 * Lends out copies of templates and takes them back, moving each between its template's queue and
 * the map of lent copies. Get takes from the front of the queue, warming it when empty, and Put
 * appends to the back. Templates are told apart by address, so a template must stay at the same
 * place while the pool knows it.
 */
#include "toolkit/Pool/ObjectPoolSystem.h"

#include "platform/scene/Disposable.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "toolkit/DebugLog.h"

#include <algorithm>
#include <string>

namespace Talbrook::Pool {

void ObjectPoolSystem::Listen() {
    if (s_Listening) {
        return;
    }
    // The pool is static, so one subscription serves the whole run.
    s_Listening = true;
    engine::SceneManager::sceneUnloaded.Subscribe(&m_Pool,
                                                  [](engine::Scene& scene) { Forget(scene); });
}

// Reads the scene of each pooled object, so it has to run while those objects still exist.
void ObjectPoolSystem::Forget(engine::Scene& scene) {
    for (auto& [prefab, queue] : m_Pool) {
        std::erase_if(queue, [&](engine::GameObject* go) { return &go->scene() == &scene; });
    }
    std::erase_if(m_Active, [&](const auto& entry) { return &entry.first->scene() == &scene; });
}

ObjectPoolSystem::Queue& ObjectPoolSystem::Warm(const engine::Prefab& prefab, int count) {
    Listen();
    Queue& queue = m_Pool[&prefab];
    engine::Scene* scene = engine::SceneManager::ActiveScene();
    if (!scene) {
        DebugLog::LogError("No scene to make copies of '" + prefab.name + "' in");
        return queue;
    }
    // Counting starts at the present size, so the queue is topped up: with 2 waiting and a count
    // of 5, three copies are made.
    for (int i = static_cast<int>(queue.size()); i < count; ++i) {
        engine::GameObject& copy = scene->Instantiate(prefab);
        copy.SetActive(false);
        queue.push_back(&copy);
    }
    return queue;
}

engine::GameObject* ObjectPoolSystem::Get(const engine::Prefab* prefab) {
    if (!prefab) {
        DebugLog::LogError("The template is missing and cannot be copied");
        return nullptr;
    }
    auto it = m_Pool.find(prefab);
    if (it == m_Pool.end() || it->second.empty()) {
        Warm(*prefab, 1);
        // Looked up again because Warm may have just created the entry. The queue is still empty
        // if there was no active scene.
        it = m_Pool.find(prefab);
        if (it->second.empty()) {
            return nullptr;
        }
    }
    engine::GameObject* go = it->second.front();
    it->second.pop_front();
    go->SetActive(true);
    m_Active[go] = prefab;
    return go;
}

void ObjectPoolSystem::Put(engine::GameObject* go) {
    if (!go) {
        DebugLog::LogError("No object was passed to put back in the pool");
        return;
    }
    const auto it = m_Active.find(go);
    if (it == m_Active.end()) {
        go->scene().Destroy(*go);
        return;
    }
    const engine::Prefab* prefab = it->second;
    go->SetActive(false);
    go->SetParent(nullptr);
    go->SetLocalPosition({0.0f, 0.0f, 0.0f});
    // The template was saved above, because this erase invalidates the iterator.
    m_Active.erase(it);
    for (const auto& c : go->Components()) {
        if (auto* disposable = dynamic_cast<engine::Disposable*>(c.get())) {
            disposable->Dispose();
        }
    }
    m_Pool[prefab].push_back(go);
}

void ObjectPoolSystem::Clear(const engine::Prefab* prefab) {
    if (!prefab) {
        return;
    }
    const auto it = m_Pool.find(prefab);
    if (it == m_Pool.end()) {
        return;
    }
    // Copies on loan are not touched, and the emptied queue stays in the map.
    for (engine::GameObject* go : it->second) {
        go->scene().Destroy(*go);
    }
    it->second.clear();
}

void ObjectPoolSystem::Clear() {
    for (auto& [prefab, queue] : m_Pool) {
        // This overload empties the queue without erasing its map entry, so the loop's iterators
        // stay valid.
        Clear(prefab);
    }
    m_Pool.clear();
    // Lent copies live on, but the pool no longer knows them, so a later Put destroys them.
    m_Active.clear();
}

std::size_t ObjectPoolSystem::QueuedCount(const engine::Prefab& prefab) {
    const auto it = m_Pool.find(&prefab);
    return it == m_Pool.end() ? 0 : it->second.size();
}

std::size_t ObjectPoolSystem::ActiveCount(const engine::Prefab& prefab) {
    return static_cast<std::size_t>(std::count_if(
        m_Active.begin(), m_Active.end(), [&](const auto& e) { return e.second == &prefab; }));
}

}  // namespace Talbrook::Pool
