#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace dashfall {

/// The tiles of the final screen's more-games area, beside its more-games button.
void AddMoreGamesToFinalScreen(engine::Scene& scene, engine::GameObject& result);
/// The tiles of the menu's title screen ("MenuMoreGamesTile0", "MenuMoreGamesTileR0").
void AddMoreGamesToMenu(engine::Scene& scene, engine::GameObject& title);

}  // namespace dashfall
