#include "run/prefabs/TutorialPrefab.h"

#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "run/AnimationEvents.h"
#include "run/MovementBoxCheck.h"
#include "run/Tutorial.h"
#include "run/prefabs/HudPalette.h"
#include "run/prefabs/KeepInsideScreen.h"
#include "run/prefabs/Pulse.h"
#include "run/prefabs/ScreenHint.h"
#include "run/prefabs/StateFade.h"
#include "run/prefabs/UiKit.h"

#include <array>
#include <cstddef>
#include <string>

namespace dashfall {
namespace {

using engine::AnchorPreset;
using engine::AnimationEvent;
using engine::Color;
using engine::Vector2;

constexpr Color kPointerTint = hud::kGold;
constexpr Color kCaption = hud::kCaption;
constexpr Color kSuccess = hud::kGreen;

// Above the run interface, below the transition cover.
constexpr int kSortingOrder = 20;

// The first spot: straight up from where the machine waits, within one dash of it.
constexpr Vector2 kFirstSpot{0.0f, 1.2f};
// The zealot stands under the machine at y = -2; each leg of this round crosses it.
constexpr std::array<Vector2, 4> kWaypoints{
    {{0.0f, -4.5f}, {-3.5f, -2.0f}, {3.5f, -2.0f}, {0.0f, 1.0f}}};
// World units: a little larger than the machine, so reaching the pointer counts.
constexpr Vector2 kCheckBoxSize{1.4f, 1.4f};

constexpr Vector2 kPointerSize{170.0f, 170.0f};
// The ring's centre within the pointer's art (the finger's tip), and the caption above it.
constexpr Vector2 kRingOffset{0.0f, -36.0f};
constexpr Vector2 kCaptionOffset{0.0f, 135.0f};
// The zealot lesson's words stand above the zealot's target marker.
constexpr Vector2 kTapToDashOffset{0.0f, 150.0f};
constexpr float kSuccessSeconds = 2.0f;

// Centre-anchored elements of a canvas sit this far from the screen's centre.
Vector2 OffsetOnScreen(Vector2 world) {
    const engine::Vector3 screen = engine::Camera::WorldToScreen(world);
    return {screen.x - engine::Screen::kWidth * 0.5f, screen.y - engine::Screen::kHeight * 0.5f};
}

engine::UIRect& BuildPointer(engine::Scene& scene, engine::GameObject& canvas) {
    engine::Image& pointer =
        ui::Panel(scene, canvas, "TapHere", AnchorPreset::Center, OffsetOnScreen(kFirstSpot),
                  kPointerSize, kPointerTint, "tap_here");
    pointer.preserveAspect = true;
    // A ripple that keeps going out from the ring under the finger.
    engine::Image& ripple =
        ui::Panel(scene, pointer.gameObject(), "TapHerePulse", AnchorPreset::Center, kRingOffset,
                  kPointerSize, kPointerTint, "tap_pulse");
    ripple.preserveAspect = true;
    ripple.gameObject().AddComponent<Pulse>().image = &ripple;
    engine::Text& caption =
        ui::Label(scene, pointer.gameObject(), "TapHereText", AnchorPreset::Center, kCaptionOffset,
                  {420, 80}, "MOVE HERE", 60, kCaption);
    auto& inside = caption.gameObject().AddComponent<KeepInsideScreen>();
    inside.m_Rect = caption.gameObject().GetComponent<engine::UIRect>();
    inside.m_Offset = kCaptionOffset;
    pointer.gameObject().SetActive(false);
    return *pointer.gameObject().GetComponent<engine::UIRect>();
}

engine::GameObject& BuildSuccessMessage(engine::Scene& scene, engine::GameObject& canvas) {
    engine::GameObject& message = ui::Group(scene, canvas, "TutorialSuccessMessage",
                                            AnchorPreset::Center, {0, 420}, {1000, 220});
    auto& group = message.AddComponent<engine::CanvasGroup>();
    ui::Label(scene, message, "TutorialSuccessText", AnchorPreset::Stretch, {}, {}, "SUCCESS!", 140,
              kSuccess);
    // Shown for a moment, then it puts itself away, ready to be shown again.
    auto& events = message.AddComponent<AnimationEvents>();
    auto& animator = message.AddComponent<engine::Animator>();
    animator.AddState("Show", kSuccessSeconds, false);
    animator.AddEvent("Show", AnimationEvent::AtEnd([&events] { events.DisableWhenFinish(); },
                                                    "DisableWhenFinish"));
    auto& fade = message.AddComponent<StateFade>();
    fade.animator = &animator;
    fade.group = &group;
    fade.curves = {{"Show", 1.0f, 0.2f}};
    message.SetActive(false);
    return message;
}

engine::GameObject& BuildCheckBox(engine::Scene& scene) {
    engine::GameObject& box = scene.CreateObject("MovementCheckBox");
    box.SetPosition({kFirstSpot.x, kFirstSpot.y, 0.0f});
    box.AddComponent<engine::BoxCollider2D>().size = kCheckBoxSize;
    box.AddComponent<MovementBoxCheck>();
    box.SetActive(false);
    return box;
}

}  // namespace

Tutorial& BuildTutorial(engine::Scene& scene, engine::GameObject* hud) {
    engine::GameObject& canvas = ui::Canvas(scene, "TutorialCanvas", kSortingOrder);
    // Nothing of the overlay may take a touch: the lessons are played through it.
    canvas.AddComponent<engine::CanvasGroup>().blocksRaycasts = false;

    Tutorial& tutorial = scene.CreateObject("Tutorial").AddComponent<Tutorial>();
    tutorial.m_TutorialCanvas = &canvas;
    tutorial.m_HUD = hud;
    tutorial.m_TapHere = &BuildPointer(scene, canvas);
    for (std::size_t i = 0; i < kWaypoints.size(); ++i) {
        engine::GameObject& waypoint =
            ui::Group(scene, canvas, "Waypoint" + std::to_string(i), AnchorPreset::Center,
                      OffsetOnScreen(kWaypoints[i]), kPointerSize);
        tutorial.m_Waypoint.push_back(waypoint.GetComponent<engine::UIRect>());
    }
    engine::GameObject& hint =
        ui::Group(scene, canvas, "TapToDashHint", AnchorPreset::Stretch, {}, {});
    engine::Text& words = ui::Label(scene, hint, "TapToDashText", AnchorPreset::Center, {0, 0},
                                    {560, 90}, "TAP TO DASH", 64, kSuccess);
    words.gameObject().SetActive(false);
    auto& follow = hint.AddComponent<ScreenHint>();
    follow.m_TargetName = "DestroyText";
    follow.m_Label = words.gameObject().GetComponent<engine::UIRect>();
    follow.m_Offset = kTapToDashOffset;
    tutorial.m_SuccessMessage = &BuildSuccessMessage(scene, canvas);
    tutorial.m_MovementCheckBox = &BuildCheckBox(scene);
    canvas.SetActive(false);
    return tutorial;
}

}  // namespace dashfall
