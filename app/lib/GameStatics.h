#pragma once

#include <nlohmann/json.hpp>

namespace dashfall {

/// The game's shared static state, for snapshots.
nlohmann::ordered_json GameStaticsJson();
/// The player's state, or null when no player is in the scene.
nlohmann::ordered_json PlayerJson();

}  // namespace dashfall
