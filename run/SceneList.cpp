/*
 * Turns the loaded game data into the engine's scene list and builds the splash, preload and menu
 * scenes. InstallSceneList comes first: it installs the optional ad and more-games data, registers
 * the logo clip that the splash loads by name, then hands Make's entries to SceneManager. Each
 * entry pairs a name with a builder that fills the scene it is given. The run and toolkit entries
 * pass their scene on to builders of their own, while the menu hangs its extra pieces on the
 * screens that BuildMenuScene returns.
 */
#include "run/SceneList.h"

#include "screens/RewardedVideoController.h"
#include "toolkit/Admob/AdmobController.h"
#include "toolkit/AdmobData.h"

#include "menu/MenuSceneBuilder.h"
#include "menu/Preload.h"
#include "platform/camera/Camera.h"
#include "platform/data/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/video/VideoClip.h"
#include "platform/video/VideoPlayer.h"
#include "run/RunSceneBuilder.h"
#include "run/prefabs/RunInterface.h"
#include "run/prefabs/UiKit.h"
#include "screens/BonusVIPPopup.h"
#include "screens/MoreGamesTiles.h"
#include "screens/prefabs/RewardBadges.h"
#include "toolkit/AnalyticsInitializer.h"
#include "toolkit/MoreGames/MoreGamesData.h"
#include "toolkit/Samples/ToolkitSample.h"
#include "toolkit/SplashController.h"

#include <string>

namespace dashfall {

void AddAdPlacements(engine::Scene& scene, const GameData& data) {
    // Without ad data the scene gets neither the placements nor the rewarded video controller.
    if (!data.admob) {
        return;
    }
    const Talbrook::Admob::AdmobController& placements = data.admob->BuildObjects(scene);
    RewardedVideoController::Create(scene, placements, data.admob->purposes);
}
namespace {

using engine::AnchorPreset;
using engine::Color;

constexpr Color kBackdrop{0.02f, 0.03f, 0.07f, 1.0f};
constexpr Color kTitle{0.45f, 0.95f, 1.0f, 1.0f};

// InstallSceneList registers the clip under this key and BuildSplash loads it by the same key, so
// both must use this constant.
constexpr const char* kSplashClip = "talbrook_logo";
constexpr const char* kSplashVideoObject = "TalbrookSplash";

void MainCamera(engine::Scene& scene) {
    engine::GameObject& camera = scene.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    camera.SetPosition({0.0f, 0.0f, -10.0f});
    camera.AddComponent<engine::Camera>();
}

}  // namespace

void SceneList::BuildSplash(engine::Scene& scene, const GameData& data) {
    (void)data;
    scene.Build([&] {
        ui::EventSystem(scene);
        MainCamera(scene);
        scene.CreateObject("AnalyticsInitializer").AddComponent<AnalyticsInitializer>();
        engine::GameObject& canvas = ui::Canvas(scene, "SplashCanvas", 0);
        ui::Panel(scene, canvas, "Backdrop", AnchorPreset::Stretch, {}, {}, kBackdrop);
        // The maker's logo film; its object's name keys the first-view record.
        engine::Image& screen = ui::Panel(scene, canvas, kSplashVideoObject, AnchorPreset::Stretch,
                                          {}, {}, kBackdrop, "", true);
        engine::GameObject& video = screen.gameObject();
        auto& player = video.AddComponent<engine::VideoPlayer>();
        player.clip = kSplashClip;
        // If no clip is registered under the key, clipLength keeps the player's default.
        if (const auto clip = engine::Resources::Load<engine::VideoClip>(kSplashClip)) {
            player.clipLength = clip->length;
        }
        // The film is drawn into the image that shares this object with the player, so the
        // backdrop colour fills the screen until then.
        player.targetImage = &screen;
        auto& splash = video.AddComponent<Talbrook::Splash::SplashController>();
        splash.m_CanSkip = true;
        splash.m_ForceFirstView = true;
        // The end of the film opens the next scene. The listener outlives this function, but
        // splash refers to a component on the player's own object, not to a local.
        player.loopPointReached.AddListener(
            [&splash](engine::VideoPlayer&) { splash.LoadNextScene(); });
    });
}

void SceneList::BuildPreload(engine::Scene& scene) {
    scene.Build([&] {
        ui::EventSystem(scene);
        MainCamera(scene);
        scene.CreateObject("Preload").AddComponent<Preload>();
    });
}

void SceneList::BuildMenu(engine::Scene& scene, const GameData& data) {
    scene.Build([&] {
        ui::EventSystem(scene);
        MainCamera(scene);
        AddAdPlacements(scene, data);
        // Other pieces of the menu join the screens it returns (title, upgrades, options).
        const MenuScene menu = BuildMenuScene(scene, data, kRun, kMenu);
        // A shield for the next run, under the title's buttons.
        if (menu.titleScreen) {
            BuildShieldButton(scene, *menu.titleScreen, AnchorPreset::Center, {0, -720}, 260.0f);
        }
        if (menu.titleScreen) {
            AddMoreGamesToMenu(scene, *menu.titleScreen);
        }
        if (menu.canvas) {
            BuildBonusVIPPopup(scene, *menu.canvas, true);
        }
    });
}

// The order must match kSplash to kRun, since scenes are addressed by position: "run" is fourth,
// so its index is 3. The toolkit entry comes last and so shifts none of them.
std::vector<engine::SceneEntry> SceneList::Make(const GameData& data) {
    // The builders keep this pointer, not a copy of the data, and use it whenever a scene is built
    // later.
    const GameData* d = &data;
    return {
        engine::SceneEntry{"splash", [d](engine::Scene& s) { BuildSplash(s, *d); }},
        engine::SceneEntry{"preload", [](engine::Scene& s) { BuildPreload(s); }},
        engine::SceneEntry{"menu", [d](engine::Scene& s) { BuildMenu(s, *d); }},
        engine::SceneEntry{"run", [d](engine::Scene& s) { BuildRunScene(s, *d, kMenu); }},
        engine::SceneEntry{
            "toolkit",
            [](engine::Scene& s) { s.Build([&] { Talbrook::Samples::ToolkitSample::Build(s); }); }},
    };
}

void InstallSceneList(const GameData& data) {
    if (data.admob) {
        data.admob->Install();
    }
    if (data.moreGames) {
        data.moreGames->Install();
    }
    engine::VideoClip logo;
    logo.name = kSplashClip;
    // The splash player takes this length as its clipLength, so splashSeconds sets how long the
    // logo lasts.
    logo.length = data.run.splashSeconds;
    logo.look = engine::ClipLook::Logo;
    logo.primary = kTitle;
    logo.secondary = kBackdrop;
    logo.caption = "TALBROOK";
    engine::Resources::Add(logo.name, logo);
    engine::SceneManager::SetSceneList(SceneList::Make(data));
}

}  // namespace dashfall
