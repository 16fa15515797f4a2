#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/Voice.h"
#include "platform/scene/Component.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// Plays one clip at a time on its object. Its voice joins the main mixer while the
/// object lives; the mixer (or the headless clock) moves it on.
class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    /// The clips every source looks its names up in (filled at start-up).
    static AudioClipLibrary& Library();

    void SetClip(std::shared_ptr<const AudioClip> clip) { m_Voice.SetClip(std::move(clip)); }
    /// Looks the clip up by name; an unknown name leaves the source without a clip.
    void SetClip(std::string_view name) { m_Voice.SetClip(Library().Get(name)); }
    std::shared_ptr<const AudioClip> Clip() const { return m_Voice.Clip(); }

    void SetVolume(float v) { m_Voice.SetVolume(v); }
    float Volume() const { return m_Voice.Volume(); }
    void SetPitch(float p) { m_Voice.SetPitch(p); }
    float Pitch() const { return m_Voice.Pitch(); }
    void SetLoop(bool loop) { m_Voice.SetLoop(loop); }
    bool Loop() const { return m_Voice.Loop(); }
    void SetMute(bool mute) { m_Voice.SetMute(mute); }
    bool Mute() const { return m_Voice.Mute(); }

    /// Plays from the start; does nothing while the object is not active in the scene.
    void Play();
    /// Plays a clip once over whatever this source plays (a second voice of its own).
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    void Pause() { m_Voice.Pause(); }
    void UnPause() { m_Voice.UnPause(); }
    void Stop() { m_Voice.Stop(); }
    bool IsPlaying() const { return m_Voice.IsPlaying(); }
    double Time() const { return m_Voice.Time(); }

    const Voice& GetVoice() const { return m_Voice; }

    void OnDisable() override;

private:
    Voice m_Voice;
    Voice m_OneShot;
};

}  // namespace engine
