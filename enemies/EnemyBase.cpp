/*
 * Carries an enemy from its first-frame set-up through its hits to its death and return to the
 * pool. TakeDamage is the hub: it plays the hit feedback, lowers the life and, on the killing hit,
 * credits the combo, starts Die and then calls Dispose. Die handles what is seen and switches the
 * root off, while Dispose settles score, screen count and life. Since Die's first step runs before
 * Dispose, listeners of DeathFeedbackEvent run before this death is paid out or counted.
 */
#include "enemies/EnemyBase.h"

#include "enemies/GenericObjectPooling.h"
#include "platform/animation/Animator.h"
#include "platform/effects/VisualRandom.h"
#include "platform/math/Quaternion.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"
#include "run/CameraShake.h"
#include "run/DoubleRewardTimer.h"
#include "run/GameController.h"
#include "run/Player.h"
#include "run/SaturatingInt32.h"
#include "run/SpawnController.h"

namespace dashfall {

namespace {

// Turns of the hit effects: for the look only, so never from the game's random source.
engine::VisualRandom s_EffectTurns{0x5EED};

void Shake() {
    if (CameraShake::instance) {
        CameraShake::instance->ShakeScreen();
    }
}

}  // namespace

void EnemyBase::Start() {
    m_Animator = gameObject().GetComponent<engine::Animator>();
    if (m_BasicSettings) {
        m_InitialLife = m_BasicSettings->life;
        m_Life = m_BasicSettings->life;
        m_EnemyValue = m_BasicSettings->value;
        m_Damage = m_BasicSettings->damage;
    }
    // Runs last so that a subclass finds the shared values already loaded and can replace them.
    CustomStart();
}

void EnemyBase::PlaceHitEffect(std::string_view tag) {
    GenericObjectPooling* pool = GenericObjectPooling::instance;
    engine::GameObject* effect = pool ? pool->GetPooledObject(tag) : nullptr;
    if (!effect) {
        return;
    }
    effect->SetPosition(gameObject().Position());
    const auto degrees = static_cast<int>(s_EffectTurns.NextU32() % 360u);
    effect->SetRotation(engine::Quaternion::FromZ(static_cast<float>(degrees)));
    effect->SetActive(true);
}

void EnemyBase::TakeDamage(float damage) {
    Shake();
    if (m_Animator) {
        m_Animator->SetTrigger("GetHit");
    }
    const bool charged = Player::instance && Player::instance->IsChargeReady();
    PlaceHitEffect(charged ? "SlashBlue" : "Slash");
    PlaceHitEffect("HitParticle");
    m_Life -= damage;
    // An enemy already switched off can't die again: a further hit after the root was deactivated
    // stops here, without another payout or count.
    if (m_Life > 0.0f || !gameObject().ActiveInHierarchy()) {
        return;
    }
    if (Player::instance) {
        Player::instance->SetCurrentCombo(
            SaturatingInt32::Add(Player::instance->CurrentCombo(), 1));
    }
    // The routine's first step (feedback, shake, disappearance, explosion) runs in here.
    StartCoroutine(Die());
    if (!IsBossMinion) {
        ++SpawnController::EnemiesDefeated;
    }
    Dispose();
}

void EnemyBase::Dispose() {
    GameController::SetScore(DoubleRewardTimer::IsActive()
                                 ? SaturatingInt32::Add(m_EnemyValue, m_EnemyValue)
                                 : m_EnemyValue);
    // Minions leave this count too, unlike EnemiesDefeated, which TakeDamage raises for other
    // enemies only.
    --SpawnController::EnemiesOnScreen;
    // Start does not run again when a pooled enemy is reused, so its life must be made full here.
    m_Life = m_InitialLife;
}

engine::Routine EnemyBase::Die() {
    DeathFeedbackEvent.Raise();
    Shake();
    // Capture what the rest needs first: deactivating the root ends this routine's
    // object in the scene, but the step itself runs on to its wait.
    const engine::Vector3 where = gameObject().Position();
    if (m_Parent) {
        m_Parent->SetActive(false);
    }
    GenericObjectPooling* pool = GenericObjectPooling::instance;
    if (engine::GameObject* explosion = pool ? pool->GetPooledObject("Explosion") : nullptr) {
        explosion->SetPosition(where);
        explosion->SetActive(true);
    }
    m_IsOnFire = false;
    co_await engine::NextFrame();
}

}  // namespace dashfall
