/*
 * Renders the voices into two buses, music and everything else, then joins them frame by frame
 * through ducking, master volume, a limiter and a soft clip. The voice list, volume and mute flag
 * are guarded by the lock, while the duck and limiter gains carry over from one buffer to the next
 * and are touched by Mix alone. With no active device, Update moves the voices on by elapsed time
 * instead, so a voice's clock has one driver at a time.
 */
#include "platform/audio/Mixer.h"

#include "platform/audio/ClipLevels.h"
#include "platform/audio/Voice.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace engine {

Mixer::~Mixer() {
    SpinLock::Guard guard(m_Lock);
    for (Voice* voice : m_Voices) {
        // A voice may outlive the mixer, so its back pointer is cleared rather than left aimed at
        // a destroyed object.
        voice->m_Mixer = nullptr;
    }
    m_Voices.clear();
}

Mixer& Mixer::Main() {
    static Mixer mixer;
    return mixer;
}

void Mixer::Add(Voice& voice) {
    // A second entry in the list would render and advance the voice twice per buffer.
    if (voice.m_Mixer == this) {
        return;
    }
    // The old mixer lets go before this lock is taken, so the two locks are never held together.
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

void Mixer::SetDeviceActive(bool active) {
    if (active && !m_DeviceActive.load()) {
        // Shared pointers are copied out, so the clips stay alive once the lock is released.
        std::vector<std::pair<std::shared_ptr<const AudioClip>, double>> clips;
        {
            SpinLock::Guard guard(m_Lock);
            clips.reserve(m_Voices.size());
            for (const Voice* voice : m_Voices) {
                if (voice->m_Clip && (!voice->m_Clip->Ready() || voice->m_Clip->IsStreamed())) {
                    clips.emplace_back(voice->m_Clip, voice->m_Cursor);
                }
            }
        }
        // Made outside the lock: no device pulls yet, and making takes milliseconds. A
        // streamed clip also gets the blocks where its voice has got to.
        for (const auto& [clip, cursor] : clips) {
            clip->Prepare();
            if (clip->IsStreamed()) {
                const int block = static_cast<int>(cursor) >> AudioClip::kBlockShift;
                clip->MakeBlock(block);
                clip->MakeBlock(block + 1);
            }
        }
    }
    m_DeviceActive.store(active);
}

void Mixer::SetMasterVolume(float volume) {
    // Clamp's comparisons are false for not-a-number and would let it through, so it is turned
    // into 0 first.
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
    const std::size_t n = 2 * static_cast<std::size_t>(frames);
    std::fill(stereoOut, stereoOut + n, 0.0f);
    // The buffer only grows, so allocation stops once the largest request has been seen.
    if (m_Music.size() < n) {
        m_Music.resize(n);
    }
    std::fill(m_Music.begin(), m_Music.begin() + static_cast<std::ptrdiff_t>(n), 0.0f);
    float master;
    bool loudCue = false;
    {
        SpinLock::Guard guard(m_Lock);
        for (Voice* voice : m_Voices) {
            const ClipRole role = voice->m_Clip ? voice->m_Clip->Role() : ClipRole::Light;
            if (role == ClipRole::Music) {
                voice->RenderLocked(m_Music.data(), frames);
                continue;
            }
            // Checked before rendering, because a cue that ends inside this buffer stops there and
            // would no longer count as playing.
            loudCue =
                loudCue || (role == ClipRole::Loud && voice->m_State == Voice::State::Playing &&
                            !voice->m_Mute && voice->m_Volume > 0.0f);
            voice->RenderLocked(stereoOut, frames);
        }
        master = m_Muted ? 0.0f : m_MasterVolume;
    }

    // The music ducks under the loudest cues: quickly down, slowly back.
    const float target = loudCue ? kDuckedMusic : 1.0f;
    // The step closes about 63 % of the gap in the given time: 0.03 s is 1323 samples, a step of
    // about 0.00076.
    const double seconds = target < m_Duck ? kDuckAttackSeconds : kDuckReleaseSeconds;
    const auto duckStep = static_cast<float>(1.0 - std::exp(-1.0 / (seconds * kSampleRate)));
    const auto release =
        static_cast<float>(1.0 - std::exp(-1.0 / (kLimiterReleaseSeconds * kSampleRate)));
    for (std::size_t f = 0; f < n; f += 2) {
        m_Duck += (target - m_Duck) * duckStep;
        const float left = (stereoOut[f] + m_Music[f] * m_Duck) * master;
        const float right = (stereoOut[f + 1] + m_Music[f + 1] * m_Duck) * master;
        // Limiter: the gain drops at once to keep the peak at the ceiling, then recovers.
        const float peak = std::max(std::fabs(left), std::fabs(right));
        // Both channels share one gain, which keeps the stereo balance. A peak of 1.68 needs 0.84
        // / 1.68 = 0.5.
        const float needed = peak > kLimiterCeiling ? kLimiterCeiling / peak : 1.0f;
        if (needed < m_LimiterGain || !std::isfinite(needed)) {
            m_LimiterGain = std::isfinite(needed) ? needed : m_LimiterGain;
        } else {
            m_LimiterGain += (needed - m_LimiterGain) * release;
        }
        stereoOut[f] = SoftClip(left * m_LimiterGain);
        stereoOut[f + 1] = SoftClip(right * m_LimiterGain);
    }
}

void Mixer::Advance(double seconds) {
    if (!(seconds > 0.0)) {
        // Written as a negation so that not-a-number is turned away along with zero and negative
        // times.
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
    // The curve leaves the knee at slope 1, so there is no corner. An input of 1.0 gives 0.8 + 0.2
    // * tanh(1), about 0.95.
    const float shaped = kSoftClipKnee + room * std::tanh((magnitude - kSoftClipKnee) / room);
    return x < 0.0f ? -shaped : shaped;
}

}  // namespace engine
