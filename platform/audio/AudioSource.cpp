/*
 * Drives two voices, both added to the main mixer on construction, so a one-shot can sound over
 * the source's own clip. Starting either needs an active, enabled component, and disabling it
 * stops both.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/Mixer.h"
#include "platform/scene/GameObject.h"

namespace engine {

AudioSource::AudioSource() {
    Mixer::Main().Add(m_Voice);
    Mixer::Main().Add(m_OneShot);
}

AudioSource::~AudioSource() = default;

AudioClipLibrary& AudioSource::Library() {
    static AudioClipLibrary library;
    return library;
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        return;
    }
    m_Voice.Play();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!IsActiveAndEnabled() || !clip) {
        return;
    }
    m_OneShot.SetClip(std::move(clip));
    // Volume and mute are copied at the start, so later changes to the source do not reach this
    // one-shot.
    m_OneShot.SetVolume(m_Voice.Volume() * volumeScale);
    m_OneShot.SetMute(m_Voice.Mute());
    m_OneShot.Play();
}

// A source on an object that leaves the scene falls silent, as on a phone.
void AudioSource::OnDisable() {
    m_Voice.Stop();
    m_OneShot.Stop();
}

}  // namespace engine
