/*
 * Applies the saved sound and music settings to the listed audio sources and saves changes to
 * them; starting up and later switching go through the same two setters.
 */
#include "screens/AudioController.h"

#include "platform/audio/AudioSource.h"

namespace dashfall {

namespace {

void MuteAll(const std::vector<engine::AudioSource*>& sources, bool mute) {
    for (engine::AudioSource* s : sources) {
        if (s) {
            s->SetMute(mute);
        }
    }
}

}  // namespace

void AudioController::Start() {
    if (IsSoundMute()) {
        TurnOffSounds();
    } else {
        TurnOnSounds();
    }
    if (IsMusicMute()) {
        TurnOffMusic();
    } else {
        TurnOnMusic();
    }
}

void AudioController::SetSounds(bool on) {
    // The setting says "on" while the sources take "mute", hence the negation.
    MuteAll(m_SoundEmmiterObjects, !on);
    SOUND.Set(on);  // flushed at once
}

void AudioController::SetMusic(bool on) {
    MuteAll(m_MusicEmmiterObjects, !on);
    MUSIC.Set(on);  // flushed at once
}

}  // namespace dashfall
