/*
 * Gives a tentacle its stream of bullets, its part in the boss's life total and its death. A hit
 * is also taken off the boss's life, and a death lowers the boss's tentacle count, which opens the
 * body at zero. Shoot clears the boss's m_CanMoveRandom and sets it again afterwards, and so paces
 * the first-phase loop.
 */
#include "bosses/KrackoTentacle.h"

#include "bosses/BossLifeBar.h"
#include "bosses/BossSound.h"
#include "bosses/Kracko.h"
#include "bosses/KrackoTentacleScriptable.h"
#include "enemies/GenericObjectPooling.h"
#include "platform/animation/Animator.h"
#include "platform/audio/ClipNames.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"
#include "run/GameController.h"
#include "screens/UIController.h"

namespace dashfall {
void KrackoTentacle::CustomStart() {
    if (const auto* asset = dynamic_cast<const KrackoTentacleScriptable*>(m_BasicSettings.get())) {
        m_FireLoops = asset->fireLoop;
        m_FireRate = asset->fireRate;
    }
}

engine::Routine KrackoTentacle::Shoot() {
    Kracko* boss = m_KrackoCenter;
    if (boss) {
        boss->m_CanMoveRandom = false;
    }
    m_Shooting = true;
    for (std::int32_t i = 0; i < m_FireLoops; ++i) {
        // Tested for each shot, because the routine outlives its tentacle: the bullets stop, but
        // the waits run out and the boss still gets its flag back.
        if (IsActiveAndEnabled() && m_FireSpot && GenericObjectPooling::instance) {
            GenericObjectPooling::instance->SpawnBullet(*m_FireSpot, m_Damage);
        }
        co_await engine::WaitForSeconds(m_FireRate);
    }
    m_Shooting = false;
    // Ten shots at 0.2 seconds spin the body for 2 seconds and release the glide after 3.
    co_await engine::WaitForSeconds(1.0f);
    if (boss) {
        if (boss->m_Animator) {
            boss->m_Animator->SetBool("Attack", false);
        }
        boss->m_CanMoveRandom = true;
    }
}

void KrackoTentacle::TakeDamage(float damage) {
    HitFeedback(damage);
    PlayBossClip(m_AudioSource, engine::ClipNames::kKrackoHit);
    if (m_KrackoCenter) {
        // The full hit counts against the boss, whatever the tentacle had left.
        m_KrackoCenter->SetLife(m_KrackoCenter->Life() - damage);
    }
    if (m_BossLifeBar) {
        m_BossLifeBar->UpdateLifeBar();
    }
    // Die switches the object off, so a later hit cannot start it again and lower the count twice.
    if (m_Life <= 0.0f && gameObject().ActiveInHierarchy()) {
        StartCoroutine(Die());
    }
}

engine::Routine KrackoTentacle::Die() {
    if (UIController::SFEffect) {
        DeathFeedbackEvent.Raise();
    }
    Shake();
    GameController::SetScore(m_EnemyValue);
    const engine::Vector3 where = gameObject().Position();
    m_Shooting = false;
    gameObject().SetActive(false);
    if (m_KrackoCenter) {
        m_KrackoCenter->SetTentaclesLeft(m_KrackoCenter->TentaclesLeft() - 1);
    }
    GenericObjectPooling* pool = GenericObjectPooling::instance;
    if (engine::GameObject* explosion = pool ? pool->GetPooledObject("Explosion") : nullptr) {
        explosion->SetPosition(where);
        explosion->SetActive(true);
    }
    co_await engine::NextFrame();
}

}  // namespace dashfall
