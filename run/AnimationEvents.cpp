/*
 * Handlers for animation events, each acting at once and remembering nothing between calls.
 */
#include "run/AnimationEvents.h"

#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "run/SpawnController.h"
#include "screens/AudioController.h"

namespace dashfall {

void AnimationEvents::DisableWhenFinish() {
    gameObject().SetActive(false);
}

void AnimationEvents::StartSpawn() {
    // The flag is static, so it outlives this object and stays set until other code clears it.
    SpawnController::CanSpawn = true;
}

void AnimationEvents::PlaySound() {
    if (AudioController::IsSoundMute()) {
        return;
    }
    if (auto* audio = gameObject().GetComponent<engine::AudioSource>()) {
        audio->Play();
    }
}

}  // namespace dashfall
