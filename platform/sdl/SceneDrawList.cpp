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
            if (auto* s = dynamic_cast<const SpriteRenderer*>(c)) {
                m_Items.push_back({s->sortingOrder, Kind::Sprite, s});
            } else if (auto* t = dynamic_cast<const TrailRenderer*>(c)) {
                m_Items.push_back({t->sortingOrder, Kind::Trail, t});
            } else if (auto* p = dynamic_cast<const ParticleSystem*>(c)) {
                if (p->ParticleCount() > 0) {
                    m_Items.push_back({p->sortingOrder, Kind::Particles, p});
                }
            }
        }
    }
    std::stable_sort(m_Items.begin(), m_Items.end(),
                     [](const Item& a, const Item& b) { return a.order < b.order; });
}

}  // namespace engine
