#pragma once

#include "platform/scene/Component.h"

namespace dashfall {

/// Turns a trigger contact into damage: against the player, or, on the player's side,
/// against the enemy it touches. It stays active after a hit; each new contact hurts again.
class Damage : public engine::Component {
public:
    /// The damage dealt per contact.
    float m_Damage = 0.0f;
    /// The object belongs to the player's side and hurts enemies.
    bool m_IsPlayer = false;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace dashfall
