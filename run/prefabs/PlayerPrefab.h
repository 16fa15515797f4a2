#pragma once

#include "run/GameData.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace dashfall {

class Player;

/// The player's machine as built into the run scene.
struct PlayerParts {
    Player* player = nullptr;
    engine::GameObject* root = nullptr;
    /// The aiming pivot, a root object of its own so the machine's spin does not turn it.
    engine::GameObject* dashAxis = nullptr;
};

/// Builds the machine (body, blades, shield, charge effects, revive blast, trail, flame
/// trail, contact shape, audio and animator) and its aiming pivot, with the tuning of
/// the data. The life bar is the interface's and is wired by the scene builder.
PlayerParts BuildPlayer(engine::Scene& scene, const GameData::Player& data);

/// Sorting orders of the machine's parts.
inline constexpr int kPlayerSortingOrder = 15;

}  // namespace dashfall
