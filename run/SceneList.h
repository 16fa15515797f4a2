#pragma once

#include "platform/scenes/SceneManager.h"
#include "run/GameData.h"

#include <vector>

namespace engine {
class Scene;
}

namespace dashfall {

/// The build's scene list, by position: two boot scenes that each open the next, the
/// menu, and the run.
class SceneList {
public:
    static constexpr int kSplash = 0;
    static constexpr int kPreload = 1;
    static constexpr int kMenu = 2;
    static constexpr int kRun = 3;

    /// "splash", "preload", "menu", "run", each built from data (which must outlive
    /// every scene built from the list).
    static std::vector<engine::SceneEntry> Make(const GameData& data);

    static void BuildSplash(engine::Scene& scene, const GameData& data);
    static void BuildPreload(engine::Scene& scene);
    static void BuildMenu(engine::Scene& scene, const GameData& data);
};

/// The scene's advertising objects: the SDK start-up, the placements and their purposes.
void AddAdPlacements(engine::Scene& scene, const GameData& data);

/// Makes the game's scene list the engine's. The app calls it once with the loaded data
/// before loading the first scene.
void InstallSceneList(const GameData& data);

}  // namespace dashfall
