/*
 * Builds the combo-rank widgets of the HUD and hands back pointers to the parts that change during
 * play. The emblem and the rank-up message share one pattern: an Animator holds state and
 * parameters, a StateFade turns the state into opacity through a CanvasGroup, and a ParameterTint
 * turns a float into a colour. Callers therefore set parameters and leave opacity and tint alone.
 * The emblem stays on, while the message starts switched off and is put away again by its own end
 * event.
 */
#include "run/prefabs/RankDisplay.h"

#include "platform/animation/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/AnimationEvents.h"
#include "run/prefabs/HudPalette.h"
#include "run/prefabs/ParameterTint.h"
#include "run/prefabs/StateFade.h"
#include "run/prefabs/UiKit.h"
#include "screens/SuccessMessage.h"

namespace dashfall {
namespace {

using engine::AnchorPreset;
using engine::AnimationEvent;
using engine::AnimatorTransition;
using engine::Color;
using engine::TextAnchor;

constexpr Color kCaption = hud::kCaption;
constexpr Color kBarBack = hud::kBarBack;
constexpr Color kBarFill = hud::kPink;
constexpr Color kEmblemPlain = hud::kSky;
constexpr Color kEmblemHot{1.0f, 0.45f, 0.2f, 1.0f};
// The rank-up message warms up rank by rank ("ComboRank" is the new rank - 1).
const std::vector<Color> kMessageByRank = {
    {1.0f, 0.85f, 0.25f, 1.0f}, {0.45f, 1.0f, 0.6f, 1.0f}, {0.35f, 0.9f, 1.0f, 1.0f},
    {1.0f, 0.55f, 0.2f, 1.0f},  {1.0f, 0.3f, 0.35f, 1.0f}, {1.0f, 0.35f, 0.85f, 1.0f},
};

constexpr float kRankWidth = 420.0f;
constexpr float kFlashSeconds = 0.35f;
constexpr float kMessageSeconds = 1.6f;

engine::Animator& BuildEmblem(engine::Scene& scene, engine::GameObject& hud) {
    engine::Image& emblem = ui::Panel(scene, hud, "RankEmblem", AnchorPreset::TopRight, {-40, -280},
                                      {120, 120}, kEmblemPlain, "chargeready");
    emblem.preserveAspect = true;
    engine::GameObject& object = emblem.gameObject();
    auto& group = object.AddComponent<engine::CanvasGroup>();
    group.blocksRaycasts = false;
    auto& animator = object.AddComponent<engine::Animator>();
    animator.AddFloat("Rank", 0.0f);
    animator.AddTrigger("ChangeRank");
    animator.AddState("Idle", 1.0f, true);
    // Not looping, so the exit time of 1.0 below is reached once, after 0.35 s, and the emblem
    // falls back to Idle.
    animator.AddState("ChangeRank", kFlashSeconds, false);
    animator.AddTransition(AnimatorTransition::FromAny("ChangeRank").WhenTrigger("ChangeRank"));
    animator.AddTransition(AnimatorTransition::From("ChangeRank", "Idle").AfterExitTime(1.0f));
    auto& flash = object.AddComponent<StateFade>();
    flash.animator = &animator;
    flash.group = &group;
    // Each entry is a state with its opacity at start and end: a flash drops to 0.2, climbs to
    // 1.0, then Idle rests at 0.85.
    flash.curves = {{"Idle", 0.85f, 0.85f}, {"ChangeRank", 0.2f, 1.0f}};
    auto& tint = object.AddComponent<ParameterTint>();
    tint.animator = &animator;
    tint.parameter = "Rank";
    tint.colours = {kEmblemPlain, kEmblemHot};
    tint.image = &emblem;
    return animator;
}

void BuildMessage(engine::Scene& scene, engine::GameObject& hud, RankDisplay& display) {
    engine::Text& rank = ui::Label(scene, hud, "RankText", AnchorPreset::Top, {0, -470}, {980, 100},
                                   "", 64, kMessageByRank.front());
    engine::GameObject& object = rank.gameObject();
    auto& message = object.AddComponent<SuccessMessage>();
    message.m_SuccessText = &rank;
    auto& group = object.AddComponent<engine::CanvasGroup>();
    group.blocksRaycasts = false;
    auto& events = object.AddComponent<AnimationEvents>();
    auto& animator = object.AddComponent<engine::Animator>();
    animator.AddFloat("ComboRank", 0.0f);
    // The only state, with no trigger: switching the object on is what starts the message.
    animator.AddState("Show", kMessageSeconds, false);
    // The callback keeps a reference to the component on this same object, so that component must
    // stay attached as long as the animator can fire.
    animator.AddEvent("Show", AnimationEvent::AtEnd([&events] { events.DisableWhenFinish(); },
                                                    "DisableWhenFinish"));
    auto& fade = object.AddComponent<StateFade>();
    fade.animator = &animator;
    fade.group = &group;
    fade.curves = {{"Show", 1.0f, 0.0f}};
    auto& tint = object.AddComponent<ParameterTint>();
    tint.animator = &animator;
    tint.parameter = "ComboRank";
    // A new rank of 3 sets "ComboRank" to 2 and lands on the third colour.
    tint.colours = kMessageByRank;
    tint.text = &rank;
    object.SetActive(false);
    display.message = &object;
    display.messageAnimator = &animator;
}

}  // namespace

RankDisplay BuildRankDisplay(engine::Scene& scene, engine::GameObject& hud) {
    RankDisplay display;
    display.emblem = &BuildEmblem(scene, hud);
    // The emblem takes 40 + 120 = 160 units from the right edge, so an offset of -175 leaves a gap
    // of 15 beside it.
    ui::Label(scene, hud, "RankCaption", AnchorPreset::TopRight, {-175, -272}, {kRankWidth, 40},
              "RANK", 30, kCaption, TextAnchor::MiddleRight);
    display.name = &ui::Label(scene, hud, "RankName", AnchorPreset::TopRight, {-175, -305},
                              {kRankWidth, 60}, "", 52, kBarFill, TextAnchor::MiddleRight);
    ui::Panel(scene, hud, "RankBarBack", AnchorPreset::TopRight, {-175, -372}, {kRankWidth, 22},
              kBarBack);
    // Same position and size as its back plate and built after it, so the fill covers the plate;
    // move or resize both together.
    engine::Image& bar = ui::Panel(scene, hud, "RankBar", AnchorPreset::TopRight, {-175, -372},
                                   {kRankWidth, 22}, kBarFill);
    bar.fillMethod = engine::FillMethod::Horizontal;
    bar.fillAmount = 0.0f;
    display.bar = &bar;
    BuildMessage(scene, hud, display);
    return display;
}

}  // namespace dashfall
