/*
 * Turns plain look records into sprite renderers and colours for the prefab builders.
 */
#include "run/prefabs/Looks.h"

#include "platform/effects/SpriteRenderer.h"
#include "platform/scene/GameObject.h"

namespace dashfall {

// Channels are read as red, green, blue, alpha.
engine::Color ToColor(const std::array<float, 4>& rgba) {
    return engine::Color{rgba[0], rgba[1], rgba[2], rgba[3]};
}

engine::SpriteRenderer& ApplyLook(engine::GameObject& object, const GameData::Look& look,
                                  int sortingOrder) {
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = look.sprite;
    renderer.color = ToColor(look.color);
    renderer.sortingOrder = sortingOrder;
    // One scale serves both axes, so each look is drawn square.
    renderer.size = engine::Vector2{look.scale, look.scale};
    return renderer;
}

}  // namespace dashfall
