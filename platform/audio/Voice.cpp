#include "platform/audio/Voice.h"

#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace engine {

namespace {

// Holds the mixer's lock when the voice has a mixer; a lone voice needs none.
class VoiceGuard {
public:
    explicit VoiceGuard(SpinLock* lock) : m_Lock(lock) {
        if (m_Lock) {
            m_Lock->lock();
        }
    }
    ~VoiceGuard() {
        if (m_Lock) {
            m_Lock->unlock();
        }
    }
    VoiceGuard(const VoiceGuard&) = delete;
    VoiceGuard& operator=(const VoiceGuard&) = delete;

private:
    SpinLock* m_Lock;
};

}  // namespace

SpinLock* Voice::Lock() const {
    return m_Mixer ? &m_Mixer->m_Lock : nullptr;
}

Voice::~Voice() {
    if (m_Mixer) {
        m_Mixer->Remove(*this);
    }
}

void Voice::SetClip(std::shared_ptr<const AudioClip> clip) {
    std::shared_ptr<const AudioClip> old;
    {
        VoiceGuard guard(Lock());
        old = std::exchange(m_Clip, std::move(clip));
        m_State = State::Stopped;
        m_Cursor = 0.0;
    }
    // `old` is released here, outside the lock.
}

std::shared_ptr<const AudioClip> Voice::Clip() const {
    VoiceGuard guard(Lock());
    return m_Clip;
}

void Voice::SetVolume(float volume) {
    const float held = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    VoiceGuard guard(Lock());
    m_Volume = held;
}

float Voice::Volume() const {
    VoiceGuard guard(Lock());
    return m_Volume;
}

void Voice::SetPitch(float pitch) {
    if (std::isnan(pitch)) {
        return;
    }
    const float held = std::clamp(pitch, 0.0f, kMaxPitch);
    VoiceGuard guard(Lock());
    m_Pitch = held;
}

float Voice::Pitch() const {
    VoiceGuard guard(Lock());
    return m_Pitch;
}

void Voice::SetLoop(bool loop) {
    VoiceGuard guard(Lock());
    m_Loop = loop;
}

bool Voice::Loop() const {
    VoiceGuard guard(Lock());
    return m_Loop;
}

void Voice::SetMute(bool mute) {
    VoiceGuard guard(Lock());
    m_Mute = mute;
}

bool Voice::Mute() const {
    VoiceGuard guard(Lock());
    return m_Mute;
}

void Voice::Play() {
    // Only the game thread sets the clip, so it is read here without the lock; the
    // samples are made before the callback may see the voice play.
    if (m_Clip && m_Mixer && m_Mixer->DeviceActive()) {
        m_Clip->Prepare();
    }
    VoiceGuard guard(Lock());
    if (!m_Clip) {
        return;
    }
    m_Cursor = 0.0;
    m_State = State::Playing;
}

void Voice::Pause() {
    VoiceGuard guard(Lock());
    if (m_State == State::Playing) {
        m_State = State::Paused;
    }
}

void Voice::UnPause() {
    VoiceGuard guard(Lock());
    if (m_State == State::Paused) {
        m_State = State::Playing;
    }
}

void Voice::Stop() {
    VoiceGuard guard(Lock());
    m_State = State::Stopped;
    m_Cursor = 0.0;
}

bool Voice::IsPlaying() const {
    VoiceGuard guard(Lock());
    return m_State == State::Playing;
}

bool Voice::IsPaused() const {
    VoiceGuard guard(Lock());
    return m_State == State::Paused;
}

Voice::State Voice::GetState() const {
    VoiceGuard guard(Lock());
    return m_State;
}

double Voice::Time() const {
    VoiceGuard guard(Lock());
    return m_Cursor / AudioClip::kSampleRate;
}

void Voice::SetTime(double seconds) {
    if (!m_Clip || std::isnan(seconds)) {
        return;
    }
    const double frame =
        std::clamp(seconds * AudioClip::kSampleRate, 0.0, static_cast<double>(m_Clip->Frames()));
    // A streamed clip is made where it will play from, as Play makes its start; and again
    // after the move, in case a streamer let a block go in between (only the game thread
    // sets the clip, so it is read here without the lock).
    const bool streamed = m_Clip->IsStreamed() && m_Mixer && m_Mixer->DeviceActive();
    const auto makeThere = [&] {
        const int block = static_cast<int>(frame) >> AudioClip::kBlockShift;
        m_Clip->MakeBlock(block);
        m_Clip->MakeBlock(block + 1);
    };
    if (streamed) {
        makeThere();
    }
    {
        VoiceGuard guard(Lock());
        m_Cursor = frame;
    }
    if (streamed) {
        makeThere();
    }
}

void Voice::AdvanceLocked(double outputFrames) {
    if (m_State != State::Playing || !m_Clip || !(outputFrames > 0.0)) {
        return;
    }
    const int length = m_Clip->Frames();
    m_Cursor += outputFrames * m_Pitch;
    if (m_Cursor >= length) {
        WrapOrStop(m_Cursor, length);
    }
}

void Voice::RenderLocked(float* stereoOut, int frames) {
    if (m_State != State::Playing || !m_Clip) {
        return;
    }
    const float gain = m_Mute ? 0.0f : m_Volume;
    // A clip whose samples are still being made keeps time in silence; Play and the
    // device's start make them first, so this is only a clip set up before any device.
    if (gain <= 0.0f || m_Pitch <= 0.0f || !m_Clip->Ready()) {
        // Silent voices still keep time.
        AdvanceLocked(frames);
        return;
    }
    // The channel count is fixed per loop, so the frame arithmetic folds into the reads.
    const auto render = [&](auto channels) {
        if (m_Clip->IsStreamed()) {
            // A block the streamer has not made (yet) plays as silence rather than stalling.
            static const std::int16_t kSilence[2] = {0, 0};
            const AudioClip& clip = *m_Clip;
            RenderFrom(
                [&clip, channels](int index) {
                    const std::int16_t* block = clip.Block(index >> AudioClip::kBlockShift);
                    return block ? block + channels * (index & (AudioClip::kBlockFrames - 1))
                                 : kSilence;
                },
                gain * AudioClip::kPcmScale, stereoOut, frames);
        } else if (const float* floats = m_Clip->FloatData()) {
            RenderFrom([floats, channels](int index) { return floats + channels * index; }, gain,
                       stereoOut, frames);
        } else {
            const std::int16_t* pcm = m_Clip->PcmData();
            RenderFrom([pcm, channels](int index) { return pcm + channels * index; },
                       gain * AudioClip::kPcmScale, stereoOut, frames);
        }
    };
    if (m_Clip->Channels() == 2) {
        render(std::integral_constant<std::ptrdiff_t, 2>{});
    } else {
        render(std::integral_constant<std::ptrdiff_t, 1>{});
    }
}

template <class FrameAt>
void Voice::RenderFrom(FrameAt frameAt, float scale, float* stereoOut, int frames) {
    const AudioClip& clip = *m_Clip;
    const int length = clip.Frames();
    const bool stereo = clip.Channels() == 2;
    const double step = m_Pitch;
    double cursor = m_Cursor;
    for (int i = 0; i < frames; ++i) {
        if (cursor >= length && !WrapOrStop(cursor, length)) {
            break;
        }
        // Linear interpolation towards the next frame: the first one when looping,
        // silence after the last one otherwise.
        const int index = static_cast<int>(cursor);
        const float frac = static_cast<float>(cursor - index);
        int next = index + 1;
        const bool hasNext = next < length || m_Loop;
        if (next >= length) {
            next = 0;
        }
        float left;
        float right;
        const auto* frame = frameAt(index);
        const auto* nextFrame = frameAt(next);
        if (stereo) {
            // Interleaved: left then right.
            const auto l0 = static_cast<float>(frame[0]);
            const auto r0 = static_cast<float>(frame[1]);
            const float l1 = hasNext ? static_cast<float>(nextFrame[0]) : 0.0f;
            const float r1 = hasNext ? static_cast<float>(nextFrame[1]) : 0.0f;
            left = l0 + (l1 - l0) * frac;
            right = r0 + (r1 - r0) * frac;
        } else {
            const auto s0 = static_cast<float>(frame[0]);
            const float s1 = hasNext ? static_cast<float>(nextFrame[0]) : 0.0f;
            left = right = s0 + (s1 - s0) * frac;
        }
        float* out = stereoOut + 2 * static_cast<std::ptrdiff_t>(i);
        out[0] += left * scale;
        out[1] += right * scale;
        cursor += step;
    }
    // Ending on the buffer's last frame counts now, not one buffer later.
    if (cursor >= length && m_State == State::Playing) {
        WrapOrStop(cursor, length);
    }
    m_Cursor = cursor;
}

bool Voice::WrapOrStop(double& cursor, int length) {
    if (m_Loop && length > 0) {
        cursor = std::fmod(cursor, static_cast<double>(length));
        return true;
    }
    m_State = State::Stopped;
    cursor = 0.0;
    return false;
}

}  // namespace engine
