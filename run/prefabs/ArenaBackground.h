#pragma once

#include <cstddef>

namespace engine {
class Scene;
}

namespace dashfall {

class BackgroundChanger;
class SpawnController;

/// Builds the arena background with its changer listening for the spawner's background
/// event: the picture of the stage ("stage0", "stage1"... one per stage), the space
/// warp burst and the fade over the old picture. Call inside the scene's Build.
BackgroundChanger& BuildArenaBackground(engine::Scene& scene, SpawnController& spawner,
                                        std::size_t stages);

/// One stage per boss wave of the spawner's list, plus the first.
std::size_t StageCount(const SpawnController& spawner);

}  // namespace dashfall
