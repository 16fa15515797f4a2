#include "platform/audio/Mixer.h"

#include "platform/audio/Voice.h"

#include <algorithm>
#include <cmath>

namespace engine {

Mixer::~Mixer() {
    SpinLock::Guard guard(m_Lock);
    for (Voice* voice : m_Voices) {
        voice->m_Mixer = nullptr;
    }
    m_Voices.clear();
}

Mixer& Mixer::Main() {
    static Mixer mixer;
    return mixer;
}

void Mixer::Add(Voice& voice) {
    if (voice.m_Mixer == this) {
        return;
    }
    if (voice.m_Mixer) {
        voice.m_Mixer->Remove(voice);
    }
    SpinLock::Guard guard(m_Lock);
    m_Voices.push_back(&voice);
    voice.m_Mixer = this;
}

void Mixer::Remove(Voice& voice) {
    if (voice.m_Mixer != this) {
        return;
    }
    SpinLock::Guard guard(m_Lock);
    m_Voices.erase(std::remove(m_Voices.begin(), m_Voices.end(), &voice), m_Voices.end());
    voice.m_Mixer = nullptr;
}

int Mixer::VoiceCount() const {
    SpinLock::Guard guard(m_Lock);
    return static_cast<int>(m_Voices.size());
}

void Mixer::SetMasterVolume(float volume) {
    const float held = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    SpinLock::Guard guard(m_Lock);
    m_MasterVolume = held;
}

float Mixer::MasterVolume() const {
    SpinLock::Guard guard(m_Lock);
    return m_MasterVolume;
}

void Mixer::SetMuted(bool muted) {
    SpinLock::Guard guard(m_Lock);
    m_Muted = muted;
}

bool Mixer::Muted() const {
    SpinLock::Guard guard(m_Lock);
    return m_Muted;
}

void Mixer::Mix(float* stereoOut, int frames) {
    if (!stereoOut || frames <= 0) {
        return;
    }
    std::fill(stereoOut, stereoOut + 2 * static_cast<std::size_t>(frames), 0.0f);
    float master;
    {
        SpinLock::Guard guard(m_Lock);
        for (Voice* voice : m_Voices) {
            voice->RenderLocked(stereoOut, frames);
        }
        master = m_Muted ? 0.0f : m_MasterVolume;
    }
    for (std::size_t i = 0, n = 2 * static_cast<std::size_t>(frames); i < n; ++i) {
        stereoOut[i] = SoftClip(stereoOut[i] * master);
    }
}

void Mixer::Advance(double seconds) {
    if (!(seconds > 0.0)) {
        return;
    }
    const double frames = seconds * kSampleRate;
    SpinLock::Guard guard(m_Lock);
    for (Voice* voice : m_Voices) {
        voice->AdvanceLocked(frames);
    }
}

void Mixer::Update(double realSeconds) {
    if (!DeviceActive()) {
        Advance(realSeconds);
    }
}

float Mixer::SoftClip(float x) {
    if (!std::isfinite(x)) {
        // Infinity from a broken clip would otherwise stick at full scale.
        return std::isnan(x) ? 0.0f : (x > 0.0f ? 1.0f : -1.0f);
    }
    const float magnitude = std::fabs(x);
    if (magnitude <= kSoftClipKnee) {
        return x;
    }
    const float room = 1.0f - kSoftClipKnee;
    const float shaped = kSoftClipKnee + room * std::tanh((magnitude - kSoftClipKnee) / room);
    return x < 0.0f ? -shaped : shaped;
}

}  // namespace engine
