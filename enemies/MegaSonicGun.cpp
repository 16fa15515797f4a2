/*
 * Runs an endless firing loop while enabled, spawning pooled bullets that carry the craft's
 * damage.
 */
#include "enemies/MegaSonicGun.h"

#include "enemies/GenericObjectPooling.h"
#include "enemies/MegaSonic.h"
#include "platform/routine/Waits.h"

namespace dashfall {

void MegaSonicGun::OnEnable() {
    StartCoroutine(Shoot());
}

void MegaSonicGun::OnDisable() {
    StopAllCoroutines();
}

engine::Routine MegaSonicGun::Shoot() {
    for (;;) {
        // Waiting first means no shot on activation; the rate is read anew for every wait, so a
        // change applies from the next one.
        co_await engine::WaitForSeconds(m_FireRate);
        if (GenericObjectPooling::instance) {
            GenericObjectPooling::instance->SpawnBullet(gameObject(),
                                                        megaSonic ? megaSonic->Damage() : 0.0f);
        }
    }
}

}  // namespace dashfall
