/*
 * Looks up an entry's pool tag from its kind through EnemyTag.
 */
#include "run/Enemy.h"

namespace dashfall {

std::string_view Enemy::Tag() const {
    return EnemyTag(enemy);
}

}  // namespace dashfall
