/*
 * Builds interface elements as scene objects and returns a reference the caller can adjust
 * further. EventSystem and Canvas create root objects, while the other builders create a child of
 * the given parent, lay it out through Place and then add what it draws, if anything. Button
 * combines these steps: an image to press, a click listener and a caption made by Label.
 */
#include "run/prefabs/UiKit.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"

namespace dashfall::ui {
namespace {

// Buttons: a dark plate with a bright caption, readable over the arena.
constexpr engine::Color kButtonPlate{0.08f, 0.12f, 0.2f, 0.92f};
constexpr engine::Color kButtonCaption{0.55f, 0.95f, 1.0f, 1.0f};
constexpr int kButtonFontSize = 56;

// Adds the UIRect and lays it out in one step. Call it once per object, since each call adds
// another component.
engine::UIRect& Place(engine::GameObject& object, engine::AnchorPreset preset,
                      engine::Vector2 position, engine::Vector2 size) {
    auto& rect = object.AddComponent<engine::UIRect>();
    rect.Place(preset, position, size);
    return rect;
}

}  // namespace

engine::GameObject& EventSystem(engine::Scene& scene) {
    engine::GameObject& object = scene.CreateObject("EventSystem");
    object.AddComponent<engine::EventSystem>();
    return object;
}

engine::GameObject& Canvas(engine::Scene& scene, const std::string& name, int sortingOrder) {
    engine::GameObject& object = scene.CreateObject(name);
    object.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
    return object;
}

engine::GameObject& Group(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                          engine::AnchorPreset preset, engine::Vector2 position,
                          engine::Vector2 size) {
    engine::GameObject& object = scene.CreateObject(name, &parent);
    Place(object, preset, position, size);
    return object;
}

engine::Image& Panel(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                     engine::AnchorPreset preset, engine::Vector2 position, engine::Vector2 size,
                     engine::Color color, const std::string& sprite, bool blocksTouches) {
    engine::GameObject& object = scene.CreateObject(name, &parent);
    Place(object, preset, position, size);
    auto& image = object.AddComponent<engine::Image>();
    image.color = color;
    image.sprite = sprite;
    // Set explicitly either way, so a decorative panel lying over a button does not take its
    // touches.
    image.raycastTarget = blocksTouches;
    return image;
}

engine::Text& Label(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                    engine::AnchorPreset preset, engine::Vector2 position, engine::Vector2 size,
                    const std::string& text, int fontSize, engine::Color color,
                    engine::TextAnchor alignment) {
    engine::GameObject& object = scene.CreateObject(name, &parent);
    Place(object, preset, position, size);
    auto& label = object.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = alignment;
    // Button captions come through here too, so they are bold as well; a caller can change it on
    // the returned Text.
    label.bold = true;
    return label;
}

engine::Button& Button(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                       engine::AnchorPreset preset, engine::Vector2 position, engine::Vector2 size,
                       const std::string& caption, std::function<void()> fn) {
    engine::GameObject& object = scene.CreateObject(name, &parent);
    Place(object, preset, position, size);
    auto& plate = object.AddComponent<engine::Image>();
    plate.color = kButtonPlate;
    plate.sprite = "button";
    // The plate is what receives the touch, so it has to be a raycast target for the button to be
    // pressed.
    plate.raycastTarget = true;
    auto& button = object.AddComponent<engine::Button>();
    // fn is moved into the listener and runs on later clicks, so anything it captures by reference
    // must outlive the button.
    button.onClick.AddListener(std::move(fn));
    // Stretch ties the caption to the plate's area, whatever size the button has. A button named
    // PauseButton gets a child PauseButtonLabel.
    Label(scene, object, name + "Label", engine::AnchorPreset::Stretch, {}, {}, caption,
          kButtonFontSize, kButtonCaption);
    return button;
}

}  // namespace dashfall::ui
