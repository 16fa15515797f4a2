/*
 * Moves the object onto the player each frame, then sets its particle emission from the player's
 * combo state, so a combo trail and a plain one alternate.
 */
#include "run/PlayerTrail.h"

#include "platform/effects/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "run/Player.h"

namespace dashfall {

void PlayerTrail::Awake() {
    m_Particles = gameObject().GetComponent<engine::ParticleSystem>();
}

void PlayerTrail::Update() {
    const Player* player = Player::instance;
    if (!player) {
        return;
    }
    gameObject().SetPosition(player->gameObject().Position());
    if (!m_Particles) {
        // Built in either order: the particle system may join after this component woke.
        m_Particles = gameObject().GetComponent<engine::ParticleSystem>();
        if (!m_Particles) {
            return;
        }
    }
    const bool combo = player->IsOnCombo();
    // A rate of 0 stops distance-based emission but leaves the object active, so this update can
    // raise it again when the combo changes.
    if (m_ComboTrail) {
        m_Particles->emission.rateOverDistance = combo ? kComboRate : 0.0f;
    } else {
        m_Particles->emission.rateOverDistance = combo ? 0.0f : kPlainRate;
    }
}

}  // namespace dashfall
