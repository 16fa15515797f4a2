#pragma once

#include <cstddef>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;
class Scene;
class SpriteRenderer;
class TrailRenderer;
class ParticleSystem;

/// The scene's world pieces in drawing order: enabled sprites, trails and particle systems
/// with live particles, on active objects, by sortingOrder (creation order within one
/// order). Both renderers walk the same list, each drawing in its own way.
class SceneDrawList {
public:
    void Gather(Scene& scene);

    /// Calls sprite, trail or particles on each piece in order.
    template <class OnSprite, class OnTrail, class OnParticles>
    void Visit(OnSprite&& sprite, OnTrail&& trail, OnParticles&& particles) const {
        for (const Item& item : m_Items) {
            switch (item.kind) {
                case Kind::Sprite:
                    sprite(*static_cast<const SpriteRenderer*>(item.component));
                    break;
                case Kind::Trail:
                    trail(*static_cast<const TrailRenderer*>(item.component));
                    break;
                case Kind::Particles:
                    particles(*static_cast<const ParticleSystem*>(item.component));
                    break;
                case Kind::Other:
                    break;
            }
        }
    }

private:
    enum class Kind { Sprite, Trail, Particles, Other };
    struct Item {
        int order;
        Kind kind;
        const void* component;
    };
    /// What a component draws as, found once for each type it can be: casting every
    /// component of the scene three ways every frame cost more than the rest of the walk.
    Kind KindOf(const Component& c);

    struct TypeKind {
        const std::type_info* type = nullptr;
        Kind kind = Kind::Other;
    };
    std::vector<Item> m_Items;
    std::vector<TypeKind> m_Types;  // open addressing, a power of two long
    std::size_t m_TypeCount = 0;
};

}  // namespace engine
