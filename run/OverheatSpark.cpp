/*
 * Copies the player's position every frame; while no player exists, the object stays where it was.
 */
#include "run/OverheatSpark.h"

#include "platform/scene/GameObject.h"
#include "run/Player.h"

namespace dashfall {

void OverheatSpark::Update() {
    if (Player::instance) {
        gameObject().SetPosition(Player::instance->gameObject().Position());
    }
}

}  // namespace dashfall
