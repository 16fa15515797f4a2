#pragma once

#include "platform/effects/Color.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

#include <string>

namespace engine {

/// Draws one picture centred on its object, turned and scaled with it. The picture is
/// a name of a shape the renderer knows ("player", "enemy_banner", ...). Hidden with
/// SetEnabled(false).
class SpriteRenderer : public Component {
public:
    SpriteRenderer() : Component(Role::Sprite) {}

    std::string sprite;
    Color color = Color::White();        ///< tint, alpha included
    Vector2 size = Vector2{1.0f, 1.0f};  ///< world units before the object's scale
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;  ///< higher draws on top
};

}  // namespace engine
