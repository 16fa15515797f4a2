/*
 * Plays the death sound unless muted, then starts a coroutine that slows time, holds the player
 * and afterwards restores normal speed.
 */
#include "run/SlowMotionDeath.h"

#include "platform/audio/AudioSource.h"
#include "platform/routine/Waits.h"
#include "platform/time/Time.h"
#include "run/Player.h"
#include "screens/AudioController.h"

namespace dashfall {

void SlowMotionDeath::OnDestroy() {
    // A newer instance that has already taken the slot is kept.
    if (instance == this) {
        instance = nullptr;
    }
}

void SlowMotionDeath::SlowMotion() {
    if (m_Audio && !AudioController::IsSoundMute()) {
        m_Audio->Play();
    }
    StartCoroutine(SlowMotionCoroutine());
}

engine::Routine SlowMotionDeath::SlowMotionCoroutine() {
    engine::Time::SetTimeScale(0.2f);
    if (Player::instance) {
        Player::instance->SetCanMove(false);
    }
    // The wait runs on scaled time: at 0.2 it lasts about 1 / 0.2 = 5 real seconds.
    co_await engine::WaitForSeconds(1.0f);
    // A machine that died meanwhile stays still.
    if (Player::instance && !Player::IsDead) {
        Player::instance->SetCanMove(true);
    }
    engine::Time::SetTimeScale(1.0f);
}

}  // namespace dashfall
