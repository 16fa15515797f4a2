#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace dashfall {

/// Every active interface element of the scene, in creation order: its name, and what
/// it shows (text and text colour, fill, slider value, switch state, picture) and whether
/// it takes input, so a test or a bug report can say what the screen showed.
nlohmann::ordered_json UiJson(const engine::Scene& scene);

}  // namespace dashfall
