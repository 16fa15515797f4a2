#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace dashfall {

/// The end-of-run snapshot of `--dump`: frame, times, scene, every stored key, every
/// scene object, and the game's shared state. Same seed and input give the same bytes.
std::string MakeSnapshot(engine::Engine& engine);

}  // namespace dashfall
