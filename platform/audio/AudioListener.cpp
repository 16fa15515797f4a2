#include "platform/audio/AudioListener.h"

#include "platform/audio/Mixer.h"

namespace engine {

Mixer& AudioListener::Target() {
    return mixer ? *mixer : Mixer::Main();
}

void AudioListener::OnEnable() {
    Target().SetMuted(false);
}

void AudioListener::OnDisable() {
    Target().SetMuted(true);
}

void AudioListener::OnDestroy() {
    // The next scene must not start deaf because this one left with its ears shut.
    Target().SetMuted(false);
}

}  // namespace engine
