/*
 * Assembles the arena's changing backdrop: a picture naming the current stage, a particle burst
 * for the warp and a dark fade, all handed to one BackgroundChanger. The warp and the fade are
 * built inactive, play once from each activation and switch themselves off through an event at the
 * end of their animation, so the changer only has to activate them. StageCount supplies a suitable
 * number of stages from the spawner's waves, which BuildArenaBackground turns into the list of
 * picture names.
 */
#include "run/prefabs/ArenaBackground.h"

#include "platform/animation/Animator.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "run/AnimationEvents.h"
#include "run/BackgroundChanger.h"
#include "run/SpawnController.h"
#include "run/prefabs/HudPalette.h"
#include "run/prefabs/StateFade.h"
#include "run/prefabs/UiKit.h"

#include <string>

namespace dashfall {
namespace {

using engine::AnchorPreset;
using engine::AnimationEvent;
using engine::AnimatorTransition;
using engine::Color;

// Under the run's interface, over the arena: the fade covers the old picture.
constexpr int kFadeSortingOrder = 0;
// Behind every enemy and the machine.
constexpr int kWarpSortingOrder = -20;
// The change shows the fade 1 s in and the new picture 2 s after that.
constexpr float kFadeInSeconds = 2.0f;
// Shown at 1 s, the fade is darkest 2 s later, at 3 s, just when the new picture arrives; it then
// clears by 4 s. Changing the fade-in time alone would let the swap be seen.
constexpr float kFadeOutSeconds = 1.0f;
constexpr float kWarpSeconds = 1.5f;
constexpr Color kFadeColour{0.0f, 0.0f, 0.02f, 1.0f};
constexpr Color kWarpColour = hud::kSky;

// The 1.5 s animation outlasts the 0.9 s particle life, so a burst fired on activation has faded
// out before the object is switched off. Shortening kWarpSeconds below that life would cut it
// short.
engine::GameObject& BuildWarp(engine::Scene& scene) {
    engine::GameObject& warp = scene.CreateObject("SpaceWarp");
    warp.SetPosition({0.0f, 0.0f, 0.0f});
    auto& particles = warp.AddComponent<engine::ParticleSystem>();
    particles.duration = 1.0f;
    particles.looping = false;
    particles.startLifetime = 0.9f;
    particles.startSpeed = 14.0f;
    particles.startSize = 0.18f;
    particles.startColor = kWarpColour;
    particles.colorOverLifetime = true;
    particles.endColor = Color{kWarpColour.r, kWarpColour.g, kWarpColour.b, 0.0f};
    particles.emission.rateOverTime = 0.0f;
    particles.emission.burstCount = 90;
    particles.shape.radius = 0.6f;
    particles.maxParticles = 200;
    particles.randomSeed = 0x5EA4A12Bu;
    particles.sortingOrder = kWarpSortingOrder;
    // Plays from every activation and puts itself away, ready for the next boss.
    auto& events = warp.AddComponent<AnimationEvents>();
    auto& animator = warp.AddComponent<engine::Animator>();
    animator.AddState("Play", kWarpSeconds, false);
    animator.AddEvent("Play", AnimationEvent::AtEnd([&events] { events.DisableWhenFinish(); },
                                                    "DisableWhenFinish"));
    warp.SetActive(false);
    return warp;
}

// One object carries the panel, its group, the animator and the StateFade that ties them: the
// animator keeps time and StateFade turns the current state into the group's alpha.
engine::GameObject& BuildFade(engine::Scene& scene) {
    engine::GameObject& canvas = ui::Canvas(scene, "BackgroundFadeCanvas", kFadeSortingOrder);
    engine::Image& fade = ui::Panel(scene, canvas, "BackgroundFade", AnchorPreset::Stretch, {}, {},
                                    kFadeColour, "", false);
    engine::GameObject& object = fade.gameObject();
    auto& group = object.AddComponent<engine::CanvasGroup>();
    group.alpha = 0.0f;
    // The panel stretches over the whole canvas, so it must not catch pointer input meant for what
    // lies beneath.
    group.blocksRaycasts = false;
    auto& events = object.AddComponent<AnimationEvents>();
    auto& animator = object.AddComponent<engine::Animator>();
    animator.AddState("FadeIn", kFadeInSeconds, false);
    animator.AddState("FadeOut", kFadeOutSeconds, false);
    // An exit time of 1.0 means the end of FadeIn, so FadeOut follows after the full 2 s with no
    // outside trigger.
    animator.AddTransition(AnimatorTransition::From("FadeIn", "FadeOut").AfterExitTime(1.0f));
    // The event sits on FadeOut only; on FadeIn it would switch the object off at its darkest.
    animator.AddEvent("FadeOut", AnimationEvent::AtEnd([&events] { events.DisableWhenFinish(); },
                                                       "DisableWhenFinish"));
    auto& look = object.AddComponent<StateFade>();
    look.animator = &animator;
    look.group = &group;
    // Both curves meet at 0.85, so the alpha does not jump when the state changes.
    look.curves = {{"FadeIn", 0.0f, 0.85f}, {"FadeOut", 0.85f, 0.0f}};
    object.SetActive(false);
    return object;
}

}  // namespace

// A list with three boss waves gives 4 stages, and an empty list still gives 1.
std::size_t StageCount(const SpawnController& spawner) {
    std::size_t stages = 1;
    for (const Wave& wave : spawner.Waves()) {
        stages += wave.bossWave ? 1 : 0;
    }
    return stages;
}

BackgroundChanger& BuildArenaBackground(engine::Scene& scene, SpawnController& spawner,
                                        std::size_t stages) {
    engine::GameObject& canvas = ui::Canvas(scene, "BackgroundCanvas", -100);
    // The picture names the stage; the desktop renderer paints that stage's backdrop
    // behind the arena itself, so the image draws nothing over the game.
    engine::Image& picture = ui::Panel(scene, canvas, "ArenaBackground", AnchorPreset::Stretch, {},
                                       {}, Color::Clear(), "stage0", false);
    engine::GameObject& object = picture.gameObject();
    auto& animator = object.AddComponent<engine::Animator>();
    // The number and the single looping state below share the name "Stage" but are separate
    // things: one is a value to set, the other only keeps the animator running.
    animator.AddFloat("Stage", 0.0f);
    animator.AddState("Stage", 1.0f, true);

    auto& changer = object.AddComponent<BackgroundChanger>();
    changer.m_BackgroundAnimator = &animator;
    changer.m_CurrentBackground = &picture;
    // Names count from zero, so 3 stages give "stage0" to "stage2", and the first matches the
    // picture shown at the start.
    for (std::size_t i = 0; i < stages; ++i) {
        changer.m_StageBackgrounds.push_back("stage" + std::to_string(i));
    }
    changer.m_SpaceWarpParticle = &BuildWarp(scene);
    changer.m_BackgroundFade = &BuildFade(scene);
    changer.m_SpawnController = &spawner;
    return changer;
}

}  // namespace dashfall
