/*
 * Moves the pivot onto the player each frame; without a player it stays put.
 */
#include "run/DashAxis.h"

#include "platform/scene/GameObject.h"
#include "run/Player.h"

namespace dashfall {

void DashAxis::Update() {
    if (Player::instance) {
        gameObject().SetPosition(Player::instance->gameObject().Position());
    }
}

}  // namespace dashfall
