#pragma once

#include "platform/effects/Color.h"
#include "run/GameData.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace dashfall {

engine::Color ToColor(const std::array<float, 4>& rgba);

/// Gives the object a sprite renderer with the look's sprite, tint and size (the
/// object's own scale stays 1, so colliders keep their world sizes).
engine::SpriteRenderer& ApplyLook(engine::GameObject& object, const GameData::Look& look,
                                  int sortingOrder);

}  // namespace dashfall
