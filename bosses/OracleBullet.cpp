/*
 * Passes m_Damage to the player on each trigger entry with an object tagged Player, and leaves the
 * bullet active after a hit.
 */
#include "bosses/OracleBullet.h"

#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"
#include "run/Player.h"

namespace dashfall {

void OracleBullet::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject& target = other.gameObject();
    if (!target.CompareTag("Player")) {
        return;
    }
    if (Player* player = target.GetComponent<Player>()) {
        player->TakeDamage(m_Damage);
    }
}

}  // namespace dashfall
