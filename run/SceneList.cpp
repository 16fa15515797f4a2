#include "run/SceneList.h"

#include "screens/RewardedVideoController.h"
#include "toolkit/Admob/AdmobController.h"
#include "toolkit/AdmobData.h"

#include "menu/MenuSceneBuilder.h"
#include "menu/Preload.h"
#include "platform/camera/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "run/RunSceneBuilder.h"
#include "run/prefabs/RunInterface.h"
#include "run/prefabs/UiKit.h"
#include "screens/prefabs/RewardBadges.h"
#include "toolkit/AnalyticsInitializer.h"
#include "toolkit/SplashController.h"

#include <string>

namespace dashfall {

void AddAdPlacements(engine::Scene& scene, const GameData& data) {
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
constexpr Color kSubtitle{1.0f, 0.35f, 0.75f, 1.0f};

void MainCamera(engine::Scene& scene) {
    engine::GameObject& camera = scene.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    camera.SetPosition({0.0f, 0.0f, -10.0f});
    camera.AddComponent<engine::Camera>();
}

}  // namespace

void SceneList::BuildSplash(engine::Scene& scene, const GameData& data) {
    scene.Build([&] {
        ui::EventSystem(scene);
        MainCamera(scene);
        scene.CreateObject("AnalyticsInitializer").AddComponent<AnalyticsInitializer>();
        engine::GameObject& canvas = ui::Canvas(scene, "SplashCanvas", 0);
        ui::Panel(scene, canvas, "Backdrop", AnchorPreset::Stretch, {}, {}, kBackdrop);
        ui::Label(scene, canvas, "TitleCard", AnchorPreset::Center, {0, 80}, {1040, 220},
                  "DASHFALL", 170, kTitle);
        ui::Label(scene, canvas, "MakerCard", AnchorPreset::Center, {0, -120}, {1000, 100},
                  "TALBROOK", 64, kSubtitle);
        auto& splash = canvas.AddComponent<Talbrook::Splash::SplashController>();
        splash.m_CardSeconds = data.run.splashSeconds;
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
    });
}

std::vector<engine::SceneEntry> SceneList::Make(const GameData& data) {
    const GameData* d = &data;
    return {
        engine::SceneEntry{"splash", [d](engine::Scene& s) { BuildSplash(s, *d); }},
        engine::SceneEntry{"preload", [](engine::Scene& s) { BuildPreload(s); }},
        engine::SceneEntry{"menu", [d](engine::Scene& s) { BuildMenu(s, *d); }},
        engine::SceneEntry{"run", [d](engine::Scene& s) { BuildRunScene(s, *d, kMenu); }},
    };
}

void InstallSceneList(const GameData& data) {
    if (data.admob) {
        data.admob->Install();
    }
    engine::SceneManager::SetSceneList(SceneList::Make(data));
}

}  // namespace dashfall
