#pragma once

#include "platform/audio/AudioSource.h"

namespace Talbrook::Sound {

/// One audio source driven by a sound controller, with its own mute and volume factor
/// layered under the controller's global settings of its kind. `Controller` is the
/// controller's type (the records of a game's controller share its four types).
template <class Controller>
class AudioSourceInfo {
public:
    AudioSourceInfo(Controller& controller, engine::AudioSource& source, bool mute)
        : m_SoundController(&controller), AudioSource(&source), IsMute(mute) {}
    AudioSourceInfo(const AudioSourceInfo&) = delete;
    AudioSourceInfo& operator=(const AudioSourceInfo&) = delete;
    virtual ~AudioSourceInfo() = default;

    Controller* m_SoundController;
    engine::AudioSource* AudioSource;
    bool IsMute = false;
    float Volume = 1.0f;

    /// Stops the source and clears its clip.
    virtual void Stop() {
        AudioSource->Stop();
        AudioSource->SetClip(std::shared_ptr<const engine::AudioClip>{});
    }
    virtual void UpdateVolume() = 0;
    virtual void UpdateMute() = 0;

    bool IsPlaying() const { return AudioSource->IsPlaying(); }
    void SetVolume(float volume) {
        Volume = volume;
        UpdateVolume();
    }
    void ToggleMute() { SetMute(!IsMute); }
    void SetMute(bool mute) {
        IsMute = mute;
        UpdateMute();
    }
    void SetNewAudioSource(engine::AudioSource& source) { AudioSource = &source; }
};

}  // namespace Talbrook::Sound
