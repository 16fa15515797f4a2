/*
 * Runs the steps boss bodies share on a hit and at death. A hit updates the bar, then the feedback
 * lowers m_Life, and the life left decides between the hit sound and the Die() coroutine.
 * BeginDeathSlowdown changes the global time scale and the player's movement, so EndDeathSlowdown
 * has to follow it.
 */
#include "bosses/BossBase.h"

#include "bosses/BossLifeBar.h"
#include "bosses/BossSound.h"
#include "enemies/GenericObjectPooling.h"
#include "platform/animation/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "run/CameraShake.h"
#include "run/GameController.h"
#include "run/Player.h"
#include "run/SpawnController.h"

namespace dashfall {
void BossBase::Shake() {
    if (CameraShake::instance) {
        CameraShake::instance->ShakeScreen();
    }
}

void BossBase::HitFeedback(float damage) {
    Shake();
    if (m_Animator) {
        m_Animator->SetTrigger("GetHit");
    }
    PlaceHitEffect("Slash");
    PlaceHitEffect("HitParticle");
    m_Life -= damage;
}

void BossBase::TakeBossDamage(BossLifeBar* bar, float damage, std::string_view hitClip,
                              std::string_view deathClip) {
    if (bar) {
        bar->UpdateLifeBar();
    }
    HitFeedback(damage);
    // Reads the life after HitFeedback has lowered it; an inactive body stops here even at zero
    // life, without a death or a count.
    if (m_Life > 0.0f || !gameObject().ActiveInHierarchy()) {
        PlayBossClip(m_AudioSource, hitClip);
        return;
    }
    PlayBossClip(m_AudioSource, deathClip);
    StartCoroutine(Die());
    if (!IsBossMinion) {
        ++SpawnController::EnemiesDefeated;
    }
    Dispose();
}

engine::GameObject* BossBase::PlaceDeathEffect() {
    GenericObjectPooling* pool = GenericObjectPooling::instance;
    engine::GameObject* effect = pool ? pool->GetPooledObject("BossDeath") : nullptr;
    if (effect) {
        effect->SetPosition(gameObject().Position());
    }
    return effect;
}

void BossBase::BeginDeathSlowdown() {
    // At scale 0.2, the 0.5 game seconds of kDeathSlowSeconds last 2.5 real seconds.
    engine::Time::SetTimeScale(kDeathTimeScale);
    if (Player::instance) {
        Player::instance->SetCanMove(false);
    }
}

void BossBase::EndDeathSlowdown() {
    // A machine that died meanwhile stays still.
    if (Player::instance && !Player::IsDead) {
        Player::instance->SetCanMove(true);
    }
    // Kept outside the player check, so time recovers even when the player is dead or gone.
    engine::Time::SetTimeScale(1.0f);
    DeathFeedbackEvent.Raise();
    Shake();
    GameController::SetScore(m_EnemyValue);
}

}  // namespace dashfall
