#include "enemies/Damage.h"

#include "enemies/EnemyBase.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"
#include "run/Player.h"

namespace dashfall {

void Damage::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject& target = other.gameObject();
    if (!m_IsPlayer && target.CompareTag("Player")) {
        if (Player* player = target.GetComponent<Player>()) {
            player->TakeDamage(m_Damage);
        }
    }
    if (m_IsPlayer) {
        // On that object only: an enemy's collider sits on its EnemyBase's own object.
        if (EnemyBase* enemy = target.GetComponent<EnemyBase>()) {
            enemy->TakeDamage(m_Damage);
        }
    }
}

}  // namespace dashfall
