#include "screens/MoreGamesTiles.h"

#include "platform/scene/GameObject.h"
#include "toolkit/MoreGames/MoreGamesTiles.h"

namespace dashfall {

void AddMoreGamesToFinalScreen(engine::Scene& scene, engine::GameObject& result) {
    // Either side of the more-games button at the foot of the screen.
    const engine::Vector2 size{230, 130};
    Talbrook::MoreGames::BuildMoreGamesTiles(scene, result, "FinalMoreGamesTileL", 1, {-385, -865},
                                             size, 0);
    Talbrook::MoreGames::BuildMoreGamesTiles(scene, result, "FinalMoreGamesTileR", 1, {385, -865},
                                             size, 0);
}

void AddMoreGamesToMenu(engine::Scene& scene, engine::GameObject& title) {
    // Either side of the shield button under the title's buttons.
    const engine::Vector2 size{250, 140};
    Talbrook::MoreGames::BuildMoreGamesTiles(scene, title, "MenuMoreGamesTile", 1, {-375, -720},
                                             size, 0);
    Talbrook::MoreGames::BuildMoreGamesTiles(scene, title, "MenuMoreGamesTileR", 1, {375, -720},
                                             size, 0);
}

}  // namespace dashfall
