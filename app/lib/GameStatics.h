#pragma once

#include <string>

namespace dashfall {

/// The game's shared static state as a JSON object text, for snapshots.
std::string GameStaticsJson();
/// The player's state as a JSON object text, or empty when no player is in the scene.
std::string PlayerJson();

}  // namespace dashfall
