/*
 * Keeps one music source's mute and volume in line with two layers of settings: the channel's own
 * and the global ones. Each update recomputes the source's state from both layers, so events carry
 * no values.
 */
#pragma once

#include "toolkit/Sound/AudioSourceInfo.h"

#include <optional>

namespace Talbrook::Sound {

/// A music channel's looping source under the global music settings.
template <class Controller>
class MusicAudioSourceInfo : public AudioSourceInfo<Controller> {
public:
    using Base = AudioSourceInfo<Controller>;
    using Music = typename Controller::MusicType;

    MusicAudioSourceInfo(Controller& controller, engine::AudioSource& source, bool mute)
        : Base(controller, source, mute) {
        // The events tell only of later changes, so the source takes the present settings here,
        // before its first clip plays.
        UpdateMute();
        UpdateVolume();
        Controller::OnGlobalMusicMuteUpdated.Subscribe(this, [this] { UpdateMute(); });
        Controller::OnGlobalMusicVolumeUpdated.Subscribe(this, [this] { UpdateVolume(); });
    }
    // The handlers capture this record's address; left subscribed, they would run on a destroyed
    // object at the next raise.
    ~MusicAudioSourceInfo() override {
        Controller::OnGlobalMusicMuteUpdated.Unsubscribe(this);
        Controller::OnGlobalMusicVolumeUpdated.Unsubscribe(this);
    }
    MusicAudioSourceInfo(const MusicAudioSourceInfo&) = delete;
    MusicAudioSourceInfo& operator=(const MusicAudioSourceInfo&) = delete;

    void UpdateMute() override {
        this->AudioSource->SetMute(Controller::EffectiveMusicMute(this->IsMute));
    }
    void UpdateVolume() override {
        // A channel factor of 0.5 under a global volume of 0.8 gives the source 0.4.
        this->AudioSource->SetVolume(this->Volume * Controller::GlobalMusicVolume());
    }

    /// The music whose clip the source holds; none without a clip or a match.
    std::optional<Music> MusicPlaying() const {
        return Controller::MusicOfClip(this->AudioSource->Clip());
    }
};

}  // namespace Talbrook::Sound
