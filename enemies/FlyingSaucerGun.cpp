/*
 * Runs the burst loop as a coroutine that lives from enable to disable: wait, show the gun, fire
 * through the pool, hide again.
 */
#include "enemies/FlyingSaucerGun.h"

#include "enemies/FlyingSaucer.h"
#include "enemies/GenericObjectPooling.h"
#include "platform/animation/Animator.h"
#include "platform/effects/SpriteRenderer.h"
#include "platform/routine/Waits.h"

namespace dashfall {

void FlyingSaucerGun::OnEnable() {
    StartCoroutine(Shoot());
}

void FlyingSaucerGun::OnDisable() {
    StopAllCoroutines();
    // A burst cut short never reaches the hiding step at the end of Shoot, so the gun is hidden
    // here.
    ShowGun(false);
}

void FlyingSaucerGun::ShowGun(bool show) {
    if (m_Renderer) {
        m_Renderer->SetEnabled(show);
    }
}

engine::Routine FlyingSaucerGun::Shoot() {
    for (;;) {
        co_await engine::WaitForSeconds(m_DelayToFire);
        ShowGun(true);
        if (m_Animator) {
            m_Animator->SetTrigger("Attack");
        }
        // The count is compared as a float: 2.5 loops give shots 0, 1 and 2, and 0 gives none.
        for (int shot = 0; static_cast<float>(shot) < m_FireLoops; ++shot) {
            co_await engine::WaitForSeconds(m_FireRate);
            if (GenericObjectPooling::instance) {
                GenericObjectPooling::instance->SpawnBullet(gameObject(),
                                                            saucer ? saucer->Damage() : 0.0f);
            }
        }
        if (m_Animator) {
            m_Animator->SetTrigger("StopAttack");
        }
        ShowGun(false);
    }
}

}  // namespace dashfall
