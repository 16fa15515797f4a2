#pragma once

#include "platform/audio/AudioSource.h"
#include "screens/AudioController.h"

#include <string_view>

namespace dashfall {

/// Plays a boss's hit or death sound through its own audio source, unless sounds are muted.
inline void PlayBossClip(engine::AudioSource* audio, std::string_view clip) {
    if (audio && !AudioController::IsSoundMute()) {
        audio->SetClip(clip);
        audio->Play();
    }
}

}  // namespace dashfall
