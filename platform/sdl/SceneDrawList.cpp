#include "platform/sdl/SceneDrawList.h"

#include "platform/effects/ParticleSystem.h"
#include "platform/effects/SpriteRenderer.h"
#include "platform/effects/TrailRenderer.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cstdint>

namespace engine {
namespace {

std::size_t SlotOf(const std::type_info* type, std::size_t mask) {
    const auto bits = reinterpret_cast<std::uintptr_t>(type);
    return static_cast<std::size_t>((bits >> 4) ^ (bits >> 12)) & mask;
}

}  // namespace

SceneDrawList::Kind SceneDrawList::KindOf(const Component& c) {
    const std::type_info* type = &typeid(c);
    std::size_t mask = m_Types.size() - 1;
    if (!m_Types.empty()) {
        for (std::size_t i = SlotOf(type, mask);; i = (i + 1) & mask) {
            if (m_Types[i].type == type) {
                return m_Types[i].kind;
            }
            if (m_Types[i].type == nullptr) {
                break;
            }
        }
    }
    const Kind kind = dynamic_cast<const SpriteRenderer*>(&c)   ? Kind::Sprite
                      : dynamic_cast<const TrailRenderer*>(&c)  ? Kind::Trail
                      : dynamic_cast<const ParticleSystem*>(&c) ? Kind::Particles
                                                                : Kind::Other;
    // At most half full, so every search meets an empty slot.
    if ((m_TypeCount + 1) * 2 > m_Types.size()) {
        std::vector<TypeKind> old = std::move(m_Types);
        m_Types.assign(std::max<std::size_t>(64, old.size() * 2), TypeKind{});
        mask = m_Types.size() - 1;
        for (const TypeKind& t : old) {
            if (t.type != nullptr) {
                std::size_t i = SlotOf(t.type, mask);
                while (m_Types[i].type != nullptr) {
                    i = (i + 1) & mask;
                }
                m_Types[i] = t;
            }
        }
    }
    std::size_t i = SlotOf(type, mask);
    while (m_Types[i].type != nullptr) {
        i = (i + 1) & mask;
    }
    m_Types[i] = {type, kind};
    ++m_TypeCount;
    return kind;
}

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
            switch (KindOf(*c)) {
                case Kind::Sprite: {
                    const auto* s = static_cast<const SpriteRenderer*>(c);
                    m_Items.push_back({s->sortingOrder, Kind::Sprite, s});
                    break;
                }
                case Kind::Trail: {
                    const auto* t = static_cast<const TrailRenderer*>(c);
                    m_Items.push_back({t->sortingOrder, Kind::Trail, t});
                    break;
                }
                case Kind::Particles: {
                    const auto* p = static_cast<const ParticleSystem*>(c);
                    if (p->ParticleCount() > 0) {
                        m_Items.push_back({p->sortingOrder, Kind::Particles, p});
                    }
                    break;
                }
                case Kind::Other:
                    break;
            }
        }
    }
    std::stable_sort(m_Items.begin(), m_Items.end(),
                     [](const Item& a, const Item& b) { return a.order < b.order; });
}

}  // namespace engine
