/*
 * Flattens the scene into one sorted list of typed pointers, which Visit later hands back to the
 * renderers by kind. The list owns nothing, so it is good only while the gathered components live,
 * and Gather has to run again once the scene changes.
 */
#include "platform/sdl/SceneDrawList.h"

#include "platform/effects/ParticleSystem.h"
#include "platform/effects/SpriteRenderer.h"
#include "platform/effects/TrailRenderer.h"
#include "platform/scene/Scene.h"

#include <algorithm>

namespace engine {

void SceneDrawList::Gather(Scene& scene) {
    m_Items.clear();
    for (const auto& obj : scene.Objects()) {
        if (obj->IsDestroyed() || !obj->ActiveInHierarchy()) {
            continue;
        }
        for (const auto& comp : obj->Components()) {
            const Component* c = comp.get();
            if (!c->IsEnabled()) {
                continue;
            }
            // By role, not by type test: casting every component three ways every frame
            // cost more than the rest of the walk.
            switch (c->role()) {
                case Component::Role::Sprite: {
                    const auto* s = static_cast<const SpriteRenderer*>(c);
                    // The pointer is stored as void* after the downcast, so Visit's cast back to
                    // the same type yields the same address.
                    m_Items.push_back({s->sortingOrder, Kind::Sprite, s});
                    break;
                }
                case Component::Role::Trail: {
                    const auto* t = static_cast<const TrailRenderer*>(c);
                    m_Items.push_back({t->sortingOrder, Kind::Trail, t});
                    break;
                }
                case Component::Role::Particles: {
                    const auto* p = static_cast<const ParticleSystem*>(c);
                    // An empty system would only cost the sort and the renderers time.
                    if (p->ParticleCount() > 0) {
                        m_Items.push_back({p->sortingOrder, Kind::Particles, p});
                    }
                    break;
                }
                default:
                    break;
            }
        }
    }
    // Stability matters: equal orders keep the order of the walk, so overlapping pieces do not
    // swap from frame to frame.
    std::stable_sort(m_Items.begin(), m_Items.end(),
                     [](const Item& a, const Item& b) { return a.order < b.order; });
}

}  // namespace engine
