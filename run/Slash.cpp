/*
 * Picks the slash's tint at each enabling, so a reused object follows the current charge; without
 * a player it is white.
 */
#include "run/Slash.h"

#include "platform/effects/Color.h"
#include "platform/effects/SpriteRenderer.h"
#include "run/Player.h"

namespace dashfall {

void Slash::OnEnable() {
    if (!m_Render) {
        return;
    }
    const bool charged = Player::instance && Player::instance->IsChargeReady();
    m_Render->color = charged ? engine::Color::Cyan() : engine::Color::White();
}

}  // namespace dashfall
