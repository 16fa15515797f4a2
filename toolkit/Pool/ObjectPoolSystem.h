#pragma once

#include <cstddef>
#include <deque>
#include <map>

namespace engine {
class GameObject;
class Scene;
struct Prefab;
}  // namespace engine

namespace Talbrook::Pool {

/// A general pool keyed by the template itself: one first-in first-out queue of
/// inactive copies per template, and for every copy lent out the template it came
/// from, so that it goes back without naming it. Copies are made in the active scene;
/// when a scene unloads, the pool forgets the copies that lived in it (they are gone
/// with their scene and must never be lent again). Main thread only.
class ObjectPoolSystem {
public:
    using Queue = std::deque<engine::GameObject*>;

    /// Makes sure the template's queue holds at least count inactive copies; returns it.
    static Queue& Warm(const engine::Prefab& prefab, int count);
    /// An active copy of the template, or none (and an error line) when it is missing.
    static engine::GameObject* Get(const engine::Prefab* prefab);
    /// Takes a lent copy back into its queue (detached, at the origin, each component's
    /// Dispose run); any other object is destroyed.
    static void Put(engine::GameObject* go);
    /// Destroys every queued copy of every template and forgets everything.
    static void Clear();
    /// Destroys every queued copy of one template.
    static void Clear(const engine::Prefab* prefab);

    /// Copies of the template waiting in its queue, and copies lent out.
    static std::size_t QueuedCount(const engine::Prefab& prefab);
    static std::size_t ActiveCount(const engine::Prefab& prefab);

private:
    static void Forget(engine::Scene& scene);
    static void Listen();

    static inline std::map<const engine::Prefab*, Queue> m_Pool;
    static inline std::map<engine::GameObject*, const engine::Prefab*> m_Active;
    static inline bool s_Listening = false;
};

}  // namespace Talbrook::Pool
