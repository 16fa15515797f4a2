#pragma once

#include "run/GameData.h"

namespace engine {
class Scene;
}

namespace dashfall {

/// Fills the run scene from the game's data: the event system, the main camera with its
/// shake, the run controller, the slow motion, the wave spawner, the audio settings and
/// the music, the tag pool, the player's machine with its aiming pivot, and the run's
/// interface with its transition cover. data must outlive the scene.
void BuildRunScene(engine::Scene& scene, const GameData& data, int menuSceneIndex);

}  // namespace dashfall
