#pragma once

#include "platform/routine/Routine.h"
#include "platform/routine/Waits.h"
#include "toolkit/Sound/AudioSourceInfo.h"

#include <optional>

namespace Talbrook::Sound {

/// One source of a sound channel under the global sound settings; it frees itself for
/// the next sound once its clip has played out.
template <class Controller>
class SoundAudioSourceInfo : public AudioSourceInfo<Controller> {
public:
    using Base = AudioSourceInfo<Controller>;
    using SoundFX = typename Controller::SoundType;

    SoundAudioSourceInfo(Controller& controller, engine::AudioSource& source, bool mute)
        : Base(controller, source, mute) {
        UpdateMute();
        UpdateVolume();
        Controller::OnGlobalSoundMuteUpdated.Subscribe(this, [this] { UpdateMute(); });
        Controller::OnGlobalSoundVolumeUpdated.Subscribe(this, [this] { UpdateVolume(); });
    }
    ~SoundAudioSourceInfo() override {
        Controller::OnGlobalSoundMuteUpdated.Unsubscribe(this);
        Controller::OnGlobalSoundVolumeUpdated.Unsubscribe(this);
    }
    SoundAudioSourceInfo(const SoundAudioSourceInfo&) = delete;
    SoundAudioSourceInfo& operator=(const SoundAudioSourceInfo&) = delete;

    engine::RoutineHandle m_MakeAvailableCoroutine;

    void Stop() override {
        this->m_SoundController->StopCoroutine(m_MakeAvailableCoroutine);
        m_MakeAvailableCoroutine = {};
        Base::Stop();
    }
    void UpdateMute() override {
        this->AudioSource->SetMute(Controller::EffectiveSoundMute(this->IsMute));
    }
    void UpdateVolume() override {
        this->AudioSource->SetVolume(this->Volume * Controller::GlobalSoundVolume());
    }

    std::optional<SoundFX> SoundPlaying() const {
        return Controller::SoundOfClip(this->AudioSource->Clip());
    }

    /// Watches the source and frees it once it falls silent.
    void MakeAvailableOnFinish() {
        this->m_SoundController->StopCoroutine(m_MakeAvailableCoroutine);
        m_MakeAvailableCoroutine = {};
        m_MakeAvailableCoroutine = this->m_SoundController->StartCoroutine(WaitAndMakeAvailable());
    }

private:
    engine::Routine WaitAndMakeAvailable() {
        while (this->AudioSource->IsPlaying()) {
            co_await engine::NextFrame();
        }
        // The routine is ending by itself: only the clip is left to clear.
        m_MakeAvailableCoroutine = {};
        Base::Stop();
    }
};

}  // namespace Talbrook::Sound
