/*
 * Fires a timed salvo, each bullet spawned from the pool at this gun with the hunter's damage.
 */
#include "enemies/HunterGun.h"

#include "enemies/GenericObjectPooling.h"
#include "enemies/Hunter.h"
#include "platform/routine/Waits.h"

namespace dashfall {

void HunterGun::Shoot() {
    StartCoroutine(Fire());
}

engine::Routine HunterGun::Fire() {
    // A fractional count rounds up: 2.5 gives shots 0, 1 and 2.
    for (int shot = 0; static_cast<float>(shot) < m_BulletLoop; ++shot) {
        co_await engine::WaitForSeconds(m_FireRate);
        if (GenericObjectPooling::instance) {
            GenericObjectPooling::instance->SpawnBullet(gameObject(),
                                                        hunter ? hunter->Damage() : 0.0f);
        }
    }
}

}  // namespace dashfall
