#pragma once

#include "platform/math/Vector2.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace Talbrook::MoreGames {

class MoreGamesVideo;

/// A row of `count` cross-promotion tiles centred at `centre` in `parent`, each
/// `tileSize` with `gap` between, named "<prefix>0", "<prefix>1", ...: an image that a
/// video plays into, and a button that opens the shown game's store page.
std::vector<MoreGamesVideo*> BuildMoreGamesTiles(engine::Scene& scene, engine::GameObject& parent,
                                                 const std::string& prefix, int count,
                                                 engine::Vector2 centre, engine::Vector2 tileSize,
                                                 float gap);

}  // namespace Talbrook::MoreGames
