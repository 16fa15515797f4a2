#pragma once

#include "platform/effects/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Scene;
}  // namespace engine

namespace dashfall {

/// Small builders for the screens' interface elements. Positions and sizes are logical
/// screen pixels (1080 x 1920); names are what `{"button":NAME}` and a person address.
namespace ui {

/// The event system; put it first in every scene so it updates before the game.
engine::GameObject& EventSystem(engine::Scene& scene);

/// A screen-space root; higher sorting orders draw on top.
engine::GameObject& Canvas(engine::Scene& scene, const std::string& name, int sortingOrder);

/// An empty element laid out in its parent (a group to show and hide together).
engine::GameObject& Group(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                          engine::AnchorPreset preset, engine::Vector2 position,
                          engine::Vector2 size);

/// A coloured rectangle or picture. Panels that only decorate let touches through.
engine::Image& Panel(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                     engine::AnchorPreset preset, engine::Vector2 position, engine::Vector2 size,
                     engine::Color color, const std::string& sprite = {},
                     bool blocksTouches = false);

engine::Text& Label(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                    engine::AnchorPreset preset, engine::Vector2 position, engine::Vector2 size,
                    const std::string& text, int fontSize, engine::Color color,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);

/// A push button with a centred caption (its child "<name>Label"); onClick runs fn.
engine::Button& Button(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                       engine::AnchorPreset preset, engine::Vector2 position, engine::Vector2 size,
                       const std::string& caption, std::function<void()> fn);

}  // namespace ui
}  // namespace dashfall
