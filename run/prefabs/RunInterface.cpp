/*
 * Builds the run's whole interface in code: the HUD, the banners, the pause and continue panels,
 * the final screen and the covers. BuildRunInterface creates the canvas and its UIController
 * first; each builder then adds its objects, stores pointers to them in the controller and gives
 * the buttons lambdas that call back into it. Timed effects share one scheme, in which a trigger
 * or an activation starts an Animator state and a StateFade turns that state into CanvasGroup
 * opacity. The loading screen is separate, on its own canvas with a higher order.
 */
#include "run/prefabs/RunInterface.h"

#include "bosses/prefabs/BossDisplay.h"
#include "screens/BonusVIPPopup.h"
#include "screens/MoreGamesTiles.h"

#include "menu/LoadingScreen.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipNames.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "run/AnimationEvents.h"
#include "run/BonusTier.h"
#include "run/Player.h"
#include "run/WaveData.h"
#include "run/prefabs/HudPalette.h"
#include "run/prefabs/PlayerPrefab.h"
#include "run/prefabs/RankDisplay.h"
#include "run/prefabs/StateFade.h"
#include "run/prefabs/UiKit.h"
#include "screens/ReadyGo.h"
#include "screens/UIController.h"
#include "screens/prefabs/RewardBadges.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace dashfall {
namespace {

using engine::AnchorPreset;
using engine::AnimationEvent;
using engine::AnimatorTransition;
using engine::Color;
using engine::TextAnchor;
using engine::Vector2;

constexpr Color kHudText = hud::kCaption;
constexpr Color kHudAccent = hud::kGold;
constexpr Color kComboText = hud::kPink;
constexpr Color kPanelDim{0.02f, 0.03f, 0.08f, 0.8f};
constexpr Color kFinalBackground{0.02f, 0.02f, 0.06f, 0.92f};
constexpr Color kLifeBarBack = hud::kBarBack;
constexpr Color kLifeBarFill = hud::kGreen;
constexpr Color kHitFlash{1.0f, 0.1f, 0.15f, 1.0f};
constexpr Color kProgressFill = hud::kProgress;
constexpr Color kMarkTint = hud::kSky;
// Sizes the bar and also places the checkpoint marks on it, so both stay in step when it changes.
constexpr float kProgressBarWidth = 900.0f;
// A locked checkpoint is a plain plate; an open one the bright ring.
constexpr const char* kMarkLockedSprite = "generic";
constexpr const char* kMarkOpenSprite = "chargeready";

// The banner says READY, then GO! as the machine is let loose (3 s after "Go").
constexpr float kReadySeconds = 2.2f;
// Added to kReadySeconds this gives those 3 s: 2.2 + 0.8. Change one and the other has to make up
// the difference.
constexpr float kGoSeconds = 0.8f;
constexpr float kHitFlashSeconds = 0.35f;
constexpr float kCoverFadeSeconds = 0.5f;
constexpr float kRevivalSeconds = 1.5f;

// Builds the always-present play display and connects it on two sides: texts go to the controller,
// the life bar goes to the player. The wave data is only passed on to the boss display and may be
// null. The texts set here are starting values that stand until the controller writes its own.
void BuildHud(engine::Scene& scene, engine::GameObject& canvas, UIController& ui,
              PlayerParts& player, const WaveData* waves) {
    engine::GameObject& hud = ui::Group(scene, canvas, "HUD", AnchorPreset::Stretch, {}, {});
    ui.m_HUD = &hud;

    // The wave number keeps its own look (".1") under a small caption.
    ui::Label(scene, hud, "WaveCaption", AnchorPreset::TopLeft, {44, -22}, {200, 36}, "WAVE", 30,
              kHudText, TextAnchor::MiddleLeft);
    ui.m_Stage_Text = &ui::Label(scene, hud, "StageText", AnchorPreset::TopLeft, {40, -54},
                                 {320, 90}, ".1", 72, kHudText, TextAnchor::MiddleLeft);
    // The Data count with its crystal, left of the number.
    ui::Panel(scene, hud, "DataIcon", AnchorPreset::Top, {-175, -56}, {64, 64}, kHudAccent,
              "data_icon")
        .preserveAspect = true;
    ui.m_Score = &ui::Label(scene, hud, "ScoreText", AnchorPreset::Top, {40, -40}, {340, 96}, "0",
                            72, kHudAccent, TextAnchor::MiddleLeft);
    ui::Button(scene, hud, "PauseButton", AnchorPreset::TopRight, {-30, -30}, {140, 140}, "II",
               [&ui] { ui.PauseGame(); });

    ui::Panel(scene, hud, "LifeBarBack", AnchorPreset::TopLeft, {40, -160}, {420, 40},
              kLifeBarBack);
    engine::Image& lifeBar = ui::Panel(scene, hud, "LifeBar", AnchorPreset::TopLeft, {40, -160},
                                       {420, 40}, kLifeBarFill);
    lifeBar.fillMethod = engine::FillMethod::Horizontal;
    auto& lifeBarAnimator = lifeBar.gameObject().AddComponent<engine::Animator>();
    // Starts at full energy, so the bar's animator does not begin in a low-energy reading before
    // the player has set a value.
    lifeBarAnimator.AddFloat("Energy", 1.0f);
    // The bar ends at 40 + 420 = 460, so 475 puts the number 15 units to its right.
    ui.m_Life = &ui::Label(scene, hud, "LifeText", AnchorPreset::TopLeft, {475, -140}, {160, 80},
                           "0", 56, kHudText, TextAnchor::MiddleLeft);
    ui.m_Combo = &ui::Label(scene, hud, "ComboText", AnchorPreset::TopRight, {-40, -200}, {460, 80},
                            ">combo.0", 52, kComboText, TextAnchor::MiddleRight);

    BuildRankDisplay(scene, hud);
    BuildDoubleRewardIndicator(scene, hud, AnchorPreset::Top, {300, -28});

    // The player component is dereferenced without a check, so the machine has to be built before
    // the interface.
    player.player->m_LifeBar = &lifeBar;
    player.player->m_LifeBarAnimator = &lifeBarAnimator;
    AddBossHud(scene, hud, waves);
}

void BuildReadyGo(engine::Scene& scene, engine::GameObject& canvas, UIController& ui) {
    engine::GameObject& banner =
        ui::Group(scene, canvas, "ReadyGo", AnchorPreset::Center, {0, 200}, {1000, 300});
    auto& group = banner.AddComponent<engine::CanvasGroup>();
    // Matches the Hidden state, so nothing shows before the fade component first runs.
    group.alpha = 0.0f;
    group.blocksRaycasts = false;
    engine::Text& text =
        ui::Label(scene, banner, "ReadyGoText", AnchorPreset::Stretch, {}, {}, "", 160, kHudAccent);
    banner.AddComponent<engine::AudioSource>();
    auto& cues = banner.AddComponent<ReadyGo>();
    cues.m_Ready = std::string(engine::ClipNames::kReady);
    cues.m_Go = std::string(engine::ClipNames::kGo);

    auto& animator = banner.AddComponent<engine::Animator>();
    animator.AddTrigger("Go");
    animator.AddState("Hidden", 1.0f, true);
    animator.AddState("Ready", kReadySeconds, false);
    animator.AddState("Go", kGoSeconds, false);
    // The trigger "Go" leads to the state "Ready", not to the state of its own name; "Go" is
    // reached only when "Ready" has run out.
    animator.AddTransition(AnimatorTransition::FromAny("Ready").WhenTrigger("Go"));
    animator.AddTransition(AnimatorTransition::From("Ready", "Go").AfterExitTime(1.0f));
    animator.AddTransition(AnimatorTransition::From("Go", "Hidden").AfterExitTime(1.0f));
    // Fired at time 0 of the state, so the word and its sound change together on entry. The
    // lambdas hold references to the text and the cue component, which live on the banner and its
    // child.
    animator.AddEvent("Ready", AnimationEvent::AtNormalizedTime(
                                   0.0f,
                                   [&text, &cues] {
                                       text.text = "READY";
                                       cues.Ready();
                                   },
                                   "Ready"));
    animator.AddEvent("Go", AnimationEvent::AtNormalizedTime(
                                0.0f,
                                [&text, &cues] {
                                    text.text = "GO!";
                                    cues.Go();
                                },
                                "Go"));

    auto& fade = banner.AddComponent<StateFade>();
    fade.animator = &animator;
    fade.group = &group;
    // Ready holds full opacity and Go fades from 1 to 0, which meets Hidden's 0 without a jump.
    fade.curves = {{"Hidden", 0.0f, 0.0f}, {"Ready", 1.0f, 1.0f}, {"Go", 1.0f, 0.0f}};
    ui.m_ReadyGo = &animator;
}

// Builds the full-screen red flash for a hit. The object stays active all the time and is merely
// transparent in Idle, so the controller needs only to set the "Damage" trigger.
void BuildDamageScreen(engine::Scene& scene, engine::GameObject& canvas, UIController& ui) {
    engine::Image& flash = ui::Panel(scene, canvas, "DamageScreen", AnchorPreset::Stretch, {}, {},
                                     kHitFlash, "", false);
    engine::GameObject& object = flash.gameObject();
    auto& group = object.AddComponent<engine::CanvasGroup>();
    group.alpha = 0.0f;
    // The flash covers the whole screen; without this it could swallow touches meant for the
    // controls below, even at zero opacity.
    group.blocksRaycasts = false;
    auto& animator = object.AddComponent<engine::Animator>();
    // Real time: the flash plays through the hit's slow motion at its own pace.
    animator.updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    animator.AddTrigger("Damage");
    animator.AddState("Idle", 1.0f, true);
    animator.AddState("Damage", kHitFlashSeconds, false);
    animator.AddTransition(AnimatorTransition::FromAny("Damage").WhenTrigger("Damage"));
    animator.AddTransition(AnimatorTransition::From("Damage", "Idle").AfterExitTime(1.0f));
    auto& fade = object.AddComponent<StateFade>();
    fade.animator = &animator;
    fade.group = &group;
    // Peaks at 0.45 rather than 1, so the play field stays visible through the flash, and ends at
    // 0 to meet Idle.
    fade.curves = {{"Idle", 0.0f, 0.0f}, {"Damage", 0.45f, 0.0f}};
    ui.m_DamageScreen = &animator;
}

// Builds the pause panel, switched off until the controller shows it. Its title and button are
// children of the dimmed background, so switching that one object shows or hides the lot.
void BuildPauseMenu(engine::Scene& scene, engine::GameObject& canvas, UIController& ui) {
    engine::Image& dim =
        ui::Panel(scene, canvas, "PauseMenu", AnchorPreset::Stretch, {}, {}, kPanelDim, "", true);
    engine::GameObject& menu = dim.gameObject();
    ui::Label(scene, menu, "PauseTitle", AnchorPreset::Center, {0, 300}, {900, 160}, "PAUSED", 120,
              kHudText);
    ui::Button(scene, menu, "ResumeButton", AnchorPreset::Center, {0, 0}, {560, 160}, "RESUME",
               [&ui] { ui.ResumeGame(); });
    menu.SetActive(false);
    ui.m_PauseMenu = &menu;
}

// Makes the dimmed full-screen base of both continue panels. It comes back already switched off;
// children can still be added, and they appear when the controller activates the panel.
engine::GameObject& DimPanel(engine::Scene& scene, engine::GameObject& canvas,
                             const std::string& name) {
    engine::Image& dim =
        ui::Panel(scene, canvas, name, AnchorPreset::Stretch, {}, {}, kPanelDim, "", true);
    engine::GameObject& panel = dim.gameObject();
    panel.SetActive(false);
    return panel;
}

// Builds the offer to continue for a video. Both buttons only report to the controller, which
// decides what follows; the panel does not close itself here.
void BuildExtraLifePanel(engine::Scene& scene, engine::GameObject& canvas, UIController& ui) {
    engine::GameObject& panel = DimPanel(scene, canvas, "ExtraLifePanel");
    ui::Label(scene, panel, "ExtraLifeTitle", AnchorPreset::Center, {0, 420}, {1000, 160},
              "CONTINUE?", 120, kHudAccent);
    ui::Label(scene, panel, "ExtraLifeCaption", AnchorPreset::Center, {0, 270}, {1000, 90},
              "WATCH A VIDEO TO KEEP GOING", 52, kHudText);
    ui::Button(scene, panel, "ContinueVideoButton", AnchorPreset::Center, {0, 0}, {720, 190},
               "WATCH VIDEO", [&ui] { ui.AD_ExtraLifeButton(); });
    ui::Button(scene, panel, "DeclineVideoButton", AnchorPreset::Center, {0, -260}, {560, 150},
               "NO THANKS", [&ui] { ui.CloseExtraLifePanel(); });
    ui.m_ExtraLifePanel = &panel;
}

// Builds the offer to continue for Data. It differs from the video offer in two live numbers, the
// price and the player's balance, whose "0" is a starting text that the controller can replace
// through the stored pointers.
void BuildPaidExtraLifePanel(engine::Scene& scene, engine::GameObject& canvas, UIController& ui) {
    engine::GameObject& panel = DimPanel(scene, canvas, "PaidExtraLifePanel");
    ui::Label(scene, panel, "PaidExtraLifeTitle", AnchorPreset::Center, {0, 460}, {1000, 160},
              "CONTINUE?", 120, kHudAccent);
    ui::Label(scene, panel, "PaidLifePriceCaption", AnchorPreset::Center, {0, 310}, {900, 80},
              "PRICE", 52, kHudText);
    ui.m_PaidLifePrice_Text = &ui::Label(scene, panel, "PaidLifePriceText", AnchorPreset::Center,
                                         {0, 220}, {900, 110}, "0", 96, kHudAccent);
    ui::Label(scene, panel, "PaidLifeCurrencyCaption", AnchorPreset::Center, {0, 100}, {900, 80},
              "YOUR DATA", 52, kHudText);
    ui.m_PaidLifePlayerCurrency =
        &ui::Label(scene, panel, "PaidLifeCurrencyText", AnchorPreset::Center, {0, 10}, {900, 110},
                   "0", 96, kHudAccent);
    ui::Button(scene, panel, "ContinueDataButton", AnchorPreset::Center, {0, -200}, {720, 190},
               "PAY DATA", [&ui] { ui.GetPaidExtraLife(); });
    ui::Button(scene, panel, "DeclineDataButton", AnchorPreset::Center, {0, -450}, {560, 150},
               "NO THANKS", [&ui] { ui.RefusePaidExtraLife(); });
    ui.m_PaidExtraLife_Panel = &panel;
}

// The revival banner fades out in real time (the revive slows the game down) and then
// turns itself off, ready for the next continue.
void BuildRevivalPanel(engine::Scene& scene, engine::GameObject& canvas, UIController& ui) {
    engine::GameObject& panel =
        ui::Group(scene, canvas, "RevivalPanel", AnchorPreset::Center, {0, 250}, {1000, 220});
    auto& group = panel.AddComponent<engine::CanvasGroup>();
    group.blocksRaycasts = false;
    ui::Label(scene, panel, "RevivalText", AnchorPreset::Stretch, {}, {}, "REVIVED!", 130,
              kLifeBarFill);
    auto& events = panel.AddComponent<AnimationEvents>();
    auto& animator = panel.AddComponent<engine::Animator>();
    animator.updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    // With a single state and no trigger, switching the panel on is the whole start signal. The
    // state does not loop, so its end event comes after 1.5 s.
    animator.AddState("Show", kRevivalSeconds, false);
    animator.AddEvent("Show", AnimationEvent::AtEnd([&events] { events.DisableWhenFinish(); },
                                                    "DisableWhenFinish"));
    auto& fade = panel.AddComponent<StateFade>();
    fade.animator = &animator;
    fade.group = &group;
    fade.curves = {{"Show", 1.0f, 0.0f}};
    panel.SetActive(false);
    ui.m_RevivalPanel = &panel;
}

// Checkpoint marks sit along the progress bar where the progress of their wave lies.
void BuildCheckpointMarks(engine::Scene& scene, engine::GameObject& bar, UIController& ui,
                          const WaveData& waves) {
    // Kept as a float so the division below is not an integer one, which would round every mark
    // before the end down to 0.
    const float count = static_cast<float>(waves.waves.size());
    const auto& spots = waves.checkpoints.spots;
    for (std::size_t i = 0; i < spots.size(); ++i) {
        // Uses the waves finished before the checkpoint. With 10 waves, a spot at wave 6 gives (6
        // - 1) / 10 = 0.5, and wave 1 gives 0. The clamp keeps a spot beyond the last wave on the
        // bar, and the guard avoids dividing by zero when there are no waves.
        const float at = count > 0.0f
                             ? std::clamp(static_cast<float>(spots[i].wave - 1) / count, 0.0f, 1.0f)
                             : 0.0f;
        const std::string name = "CheckpointMark" + std::to_string(i);
        // Measured from the bar's centre: 0.5 gives -450 + 450 = 0, the middle, while 0 gives
        // -450, the left end.
        const Vector2 position{-kProgressBarWidth * 0.5f + kProgressBarWidth * at, 0.0f};
        engine::Image& image =
            ui::Panel(scene, bar, name, AnchorPreset::Center, position, {64, 64}, kMarkTint);
        ui::Label(scene, image.gameObject(), name + "Wave", AnchorPreset::Center, {0, -62},
                  {120, 50}, std::to_string(spots[i].wave), 36, kHudText);
        auto& mark = image.gameObject().AddComponent<BonusTier>();
        // Points into the caller's wave data, as does m_WaveSpots below, so that data must outlive
        // the interface.
        mark.m_Waves = &waves.checkpoints;
        mark.m_Image = &image;
        mark.m_Locked_Sprite = kMarkLockedSprite;
        mark.m_Avaliable_Sprite = kMarkOpenSprite;
        // The index in the spot list, counted from 0 and equal to the mark's place in
        // m_CheckpointMark as long as that list starts empty. The wave number beside it is the
        // value shown to the player.
        mark.m_ProgressNumber = static_cast<std::int32_t>(i);
        mark.m_WaveNumber = spots[i].wave;
        // Shows the locked look from the start, before the mark has chosen between its two
        // sprites.
        image.sprite = kMarkLockedSprite;
        ui.m_CheckpointMark.push_back(&mark);
    }
    ui.m_WaveSpots = &waves.checkpoints;
}

// Builds the percentage and the progress bar of the final screen. Without wave data the bar is
// still made, but carries no checkpoint or boss marks.
void BuildProgress(engine::Scene& scene, engine::GameObject& result, UIController& ui,
                   const WaveData* waves) {
    ui::Label(scene, result, "ProgressCaption", AnchorPreset::Center, {0, 690}, {900, 60},
              "PROGRESS", 48, kHudText);
    ui.m_MissionPercentage_Text =
        &ui::Label(scene, result, "MissionPercentageText", AnchorPreset::Center, {0, 608},
                   {900, 100}, "0%", 84, kHudAccent);
    engine::Image& back = ui::Panel(scene, result, "ProgressBarBack", AnchorPreset::Center,
                                    {0, 510}, {kProgressBarWidth, 44}, kLifeBarBack);
    // Stretched inside the back plate, so it takes its size from there and needs no width of its
    // own.
    engine::Image& fill = ui::Panel(scene, back.gameObject(), "ProgressBar", AnchorPreset::Stretch,
                                    {}, {}, kProgressFill);
    fill.fillMethod = engine::FillMethod::Horizontal;
    fill.fillAmount = 0.0f;
    ui.m_ProgressBar = &fill;
    if (waves) {
        // Marks hang on the back plate, not on the fill, since their positions are counted from
        // the centre of the full-width bar.
        BuildCheckpointMarks(scene, back.gameObject(), ui, *waves);
        AddFinalBossMarks(scene, result, *waves);
    }
}

// Builds the offer to double the run's Data for a video. Everything sits in one group, so the
// controller can hide the offer as a whole through m_BonusPanel, or address the button alone.
void BuildBonusPanel(engine::Scene& scene, engine::GameObject& result, UIController& ui) {
    engine::GameObject& panel =
        ui::Group(scene, result, "BonusPanel", AnchorPreset::Stretch, {}, {});
    ui::Label(scene, panel, "DoubleDataCaption", AnchorPreset::Center, {0, -5}, {900, 56},
              "WATCH A VIDEO TO MAKE IT", 40, kHudText);
    ui.m_DoubleDataValue_Text = &ui::Label(scene, panel, "DoubleDataText", AnchorPreset::Center,
                                           {0, -66}, {900, 64}, "0", 56, kLifeBarFill);
    engine::Button& button =
        ui::Button(scene, panel, "DoubleDataButton", AnchorPreset::Center, {0, -185}, {800, 150},
                   "DOUBLE DATA (VIDEO)", [&ui] { ui.AD_BonusCurrencyButton(); });
    // Locked until the final screen has looked for a ready video.
    button.interactable = false;
    engine::GameObject& object = button.gameObject();
    auto& animator = object.AddComponent<engine::Animator>();
    // Parameters are looked up by text, and this one is spelled differently from the "Available"
    // state; each must be used exactly as written.
    animator.AddFloat("Avaliable", 0.0f);
    animator.AddState("Locked", 1.0f, true);
    animator.AddState("Available", 1.0f, true);
    // Both comparisons are strict, so 1 opens the button's state, 0 locks it again, and exactly
    // 0.5 leaves it as it is.
    animator.AddTransition(
        AnimatorTransition::From("Locked", "Available").WhenGreater("Avaliable", 0.5f));
    animator.AddTransition(
        AnimatorTransition::From("Available", "Locked").WhenLess("Avaliable", 0.5f));
    ui.m_BonusPanel = &panel;
    ui.m_BonusCurrencyButton = &object;
}

// Builds the end-of-run screen: result label, progress, Data collected, balance, bonus offer and
// the exits. Background and results are siblings on the canvas rather than parent and child, so
// the controller can switch each on its own.
void BuildFinalScreen(engine::Scene& scene, engine::GameObject& canvas, UIController& ui,
                      const WaveData* waves) {
    engine::Image& background = ui::Panel(scene, canvas, "GameOverBG", AnchorPreset::Stretch, {},
                                          {}, kFinalBackground, "", true);
    ui.m_GameOverCanvas_BG = &background.gameObject();

    engine::GameObject& result =
        ui::Group(scene, canvas, "GameOverResult", AnchorPreset::Stretch, {}, {});
    ui.m_GameOverCanvas_FinalResult = &result;
    ui.m_GameOverLabel = &ui::Label(scene, result, "GameOverLabel", AnchorPreset::Top, {0, -60},
                                    {1000, 160}, "GAME OVER", 120, kComboText)
                              .gameObject();
    ui.m_MissionCompleteLabel =
        &ui::Label(scene, result, "MissionCompleteLabel", AnchorPreset::Top, {0, -60}, {1000, 160},
                   "MISSION COMPLETE", 84, kHudAccent)
             .gameObject();
    // Both labels occupy the same place, so both start off and the controller has to show just one
    // of them, or they overlap.
    ui.m_GameOverLabel->SetActive(false);
    ui.m_MissionCompleteLabel->SetActive(false);

    BuildProgress(scene, result, ui, waves);

    ui::Label(scene, result, "DataCollectedCaption", AnchorPreset::Center, {0, 380}, {900, 60},
              "DATA COLLECTED", 48, kHudText);
    ui.m_DataCollectedPerRun_Text =
        &ui::Label(scene, result, "DataCollectedText", AnchorPreset::Center, {0, 290}, {900, 110},
                   "0", 96, kHudAccent);
    ui::Label(scene, result, "FinalCurrencyCaption", AnchorPreset::Center, {0, 185}, {900, 60},
              "BALANCE", 48, kHudText);
    ui.m_FinalCurrency = &ui::Label(scene, result, "FinalCurrencyText", AnchorPreset::Center,
                                    {0, 95}, {900, 110}, "0", 96, kHudAccent);

    BuildBonusPanel(scene, result, ui);

    // The buttons are stacked by centre and height: this one spans -295 to -445, the next -465 to
    // -615, then -635 to -785, and the last -810 to -920. Changing a height means moving the ones
    // below it.
    ui::Button(scene, result, "PlayAgainButton", AnchorPreset::Center, {0, -370}, {620, 150},
               "PLAY AGAIN", [&ui] { ui.AD_PlayAgainButton(); });
    ui::Button(scene, result, "MainMenuButton", AnchorPreset::Center, {0, -540}, {620, 150},
               "MAIN MENU", [&ui] { ui.AD_MainMenuButton(); });
    ui::Button(scene, result, "UpgradesButton", AnchorPreset::Center, {0, -710}, {620, 150},
               "UPGRADES", [&ui] { ui.AD_UpgradeScreen(); });
    ui::Button(scene, result, "MoreGamesButton", AnchorPreset::Center, {0, -865}, {520, 110},
               "MORE GAMES", [&ui] { ui.SendMoreVideosAnalytics(); });
    // A shield for the next run, bought before playing again.
    BuildShieldButton(scene, result, AnchorPreset::Center, {-425, -620}, 200.0f);
    AddMoreGamesToFinalScreen(scene, result);
    AttachBonusVIPToFinalScreen(scene, canvas, result);
}

// Covers the run while it leaves for the upgrade screen.
void BuildLoadingCover(engine::Scene& scene, engine::GameObject& canvas, UIController& ui) {
    engine::Image& cover = ui::Panel(scene, canvas, "LoadingCover", AnchorPreset::Stretch, {}, {},
                                     Color::Black(), "", true);
    ui::Label(scene, cover.gameObject(), "LoadingCoverText", AnchorPreset::Center, {0, 0},
              {900, 120}, "LOADING...", 80, kHudText);
    // Off until needed. Unlike the fading screen of BuildLoadingScreen, this cover has no animator
    // and appears at once.
    cover.gameObject().SetActive(false);
    ui.m_LoadingScreen = &cover.gameObject();
}

}  // namespace

// Creates the canvas and controller, then runs the builders in the order their objects should
// stack, from the HUD at the bottom to the loading cover on top. The player must be complete, and
// the wave data may be null. The returned controller belongs to the canvas object, so it lives
// only as long as that object.
UIController& BuildRunInterface(engine::Scene& scene, const GameData& data, PlayerParts& player,
                                int menuSceneIndex, const WaveData* waves) {
    engine::GameObject& canvas = ui::Canvas(scene, "RunInterface", 10);
    canvas.AddComponent<engine::AudioSource>();
    auto& controllerAnimator = canvas.AddComponent<engine::Animator>();
    controllerAnimator.AddTrigger("BonusCurrency");
    // Has to exist before any builder runs, because they store pointers in it and their button
    // lambdas capture it by reference.
    UIController& ui = canvas.AddComponent<UIController>();
    ui.m_Animator = &controllerAnimator;
    // Keeps the address of a field inside the caller's data, so that data must stay alive and in
    // place while the interface is in use.
    ui.m_Scriptable_PaidExtraLife = &data.run.paidExtraLife;
    ui.m_Pause = std::string(engine::ClipNames::kPauseClick);
    ui.m_Resume = std::string(engine::ClipNames::kResumeClick);
    ui.m_MenuScene = menuSceneIndex;

    BuildHud(scene, canvas, ui, player, waves);
    BuildReadyGo(scene, canvas, ui);
    BuildDamageScreen(scene, canvas, ui);
    BuildPauseMenu(scene, canvas, ui);
    BuildExtraLifePanel(scene, canvas, ui);
    BuildPaidExtraLifePanel(scene, canvas, ui);
    BuildRevivalPanel(scene, canvas, ui);
    BuildFinalScreen(scene, canvas, ui, waves);
    BuildLoadingCover(scene, canvas, ui);
    return ui;
}

// Builds the black cover that fades between scenes, on a canvas of order 100 against the run
// interface's 10, so it lies over it.
void BuildLoadingScreen(engine::Scene& scene) {
    engine::GameObject& canvas = ui::Canvas(scene, "LoadingCanvas", 100);
    engine::Image& cover = ui::Panel(scene, canvas, "LoadingScreen", AnchorPreset::Stretch, {}, {},
                                     Color::Black(), "", false);
    engine::GameObject& object = cover.gameObject();
    auto& group = object.AddComponent<engine::CanvasGroup>();
    group.blocksRaycasts = false;
    auto& animator = object.AddComponent<engine::Animator>();
    // Real time, so the fade finishes even when the game's time is slowed or stopped.
    animator.updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    animator.AddTrigger("ActiveTransition");
    animator.AddFloat("TransitionType", 0.0f);
    // A scene opens covered and uncovers itself on its first frame.
    animator.AddState("Covered", 1.0f, true);
    animator.AddState("FadeIn", kCoverFadeSeconds, false);
    animator.AddState("FadeOut", kCoverFadeSeconds, false);
    animator.AddState("Hidden", 1.0f, true);
    // The names speak of the cover, not the picture: FadeIn turns the screen black and FadeOut
    // reveals it. The float picks the direction when the trigger fires, 0 for FadeIn and 1 for
    // FadeOut, so set it before the trigger. Exactly 0.5 meets neither condition.
    animator.AddTransition(AnimatorTransition::FromAny("FadeIn")
                               .WhenTrigger("ActiveTransition")
                               .WhenLess("TransitionType", 0.5f));
    animator.AddTransition(AnimatorTransition::FromAny("FadeOut")
                               .WhenTrigger("ActiveTransition")
                               .WhenGreater("TransitionType", 0.5f));
    animator.AddTransition(AnimatorTransition::From("FadeIn", "Covered").AfterExitTime(1.0f));
    animator.AddTransition(AnimatorTransition::From("FadeOut", "Hidden").AfterExitTime(1.0f));
    auto& fade = object.AddComponent<StateFade>();
    fade.animator = &animator;
    fade.group = &group;
    // Each fade ends at the opacity its resting state holds, 1 for Covered and 0 for Hidden, so
    // the hand-over does not flicker.
    fade.curves = {{"Covered", 1.0f, 1.0f},
                   {"FadeIn", 0.0f, 1.0f},
                   {"FadeOut", 1.0f, 0.0f},
                   {"Hidden", 0.0f, 0.0f}};
    auto& loading = object.AddComponent<LoadingScreen>();
    loading.m_Animator = &animator;
}

}  // namespace dashfall
