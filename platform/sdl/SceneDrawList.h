#pragma once

#include <vector>

namespace engine {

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
            }
        }
    }

private:
    enum class Kind { Sprite, Trail, Particles };
    struct Item {
        int order;
        Kind kind;
        const void* component;
    };
    std::vector<Item> m_Items;
};

}  // namespace engine
