#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <utility>

namespace engine {

namespace {

// Frame positions are ints; hours of sound beyond that are cut rather than wrapped.
int HeldFrames(std::size_t frames) {
    return static_cast<int>(std::min<std::size_t>(frames, std::numeric_limits<int>::max()));
}

std::int16_t ToPcm(float x) {
    if (!(std::fabs(x) <= 1.0f)) {
        // Beyond full scale is held there; not-a-number is silence.
        x = std::isnan(x) ? 0.0f : (x > 0.0f ? 1.0f : -1.0f);
    }
    return static_cast<std::int16_t>(std::lround(x * 32767.0f));
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : m_Name(std::move(name)),
      m_Role(ClipLevels::RoleOf(m_Name)),
      m_Channels(channels == 2 ? 2 : 1),
      m_Floats(std::move(samples)) {
    m_Frames = HeldFrames(m_Floats.size() / static_cast<std::size_t>(m_Channels));
    m_Floats.resize(static_cast<std::size_t>(m_Frames) * static_cast<std::size_t>(m_Channels));
    m_Floats.shrink_to_fit();
    m_State.store(kReady, std::memory_order_release);
}

AudioClip::AudioClip(std::string name, int channels, int frames, Maker make)
    : m_Name(std::move(name)),
      m_Role(ClipLevels::RoleOf(m_Name)),
      m_Channels(channels == 2 ? 2 : 1),
      m_Frames(std::max(frames, 0)),
      m_Make(make) {
    if (!m_Make || m_Frames == 0) {
        // Nothing to make: a maker-less clip is silence of its length.
        m_Pcm.assign(static_cast<std::size_t>(m_Frames) * static_cast<std::size_t>(m_Channels), 0);
        m_State.store(kReady, std::memory_order_release);
    }
}

AudioClip::~AudioClip() = default;

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, int channels,
                                                   std::vector<float> samples) {
    return std::make_shared<const AudioClip>(std::move(name), channels, std::move(samples));
}

std::shared_ptr<const AudioClip> AudioClip::Deferred(std::string name, int channels, int frames,
                                                     Maker make) {
    return std::make_shared<const AudioClip>(std::move(name), channels, frames, make);
}

void AudioClip::Prepare() const {
    int state = m_State.load(std::memory_order_acquire);
    if (state == kReady) {
        return;
    }
    if (state == kPending &&
        m_State.compare_exchange_strong(state, kMaking, std::memory_order_acquire)) {
        std::vector<float> made;
        try {
            made = m_Make(m_Name);
        } catch (...) {
            // Out of memory: the next caller tries again rather than waiting forever.
            m_State.store(kPending, std::memory_order_release);
            throw;
        }
        const std::size_t count =
            static_cast<std::size_t>(m_Frames) * static_cast<std::size_t>(m_Channels);
        std::vector<std::int16_t> pcm(count, 0);
        const std::size_t given = std::min(count, made.size());
        for (std::size_t i = 0; i < given; ++i) {
            pcm[i] = ToPcm(made[i]);
        }
        m_Pcm = std::move(pcm);
        m_State.store(kReady, std::memory_order_release);
        return;
    }
    // Another thread is making them: a clip takes milliseconds, so waiting beats making
    // it twice. Asleep, not spinning: the maker may be a low-priority thread on this core.
    while (m_State.load(std::memory_order_acquire) != kReady) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

std::vector<float> AudioClip::Samples() const {
    Prepare();
    if (!m_Floats.empty()) {
        return m_Floats;
    }
    std::vector<float> out(m_Pcm.size());
    for (std::size_t i = 0; i < m_Pcm.size(); ++i) {
        out[i] = static_cast<float>(m_Pcm[i]) * kPcmScale;
    }
    return out;
}

float AudioClip::Sample(int frame, int channel) const {
    Prepare();
    const std::size_t at = static_cast<std::size_t>(frame) * static_cast<std::size_t>(m_Channels) +
                           (m_Channels == 2 ? static_cast<std::size_t>(channel) : 0);
    return m_Floats.empty() ? static_cast<float>(m_Pcm[at]) * kPcmScale : m_Floats[at];
}

std::size_t AudioClip::SampleBytes() const {
    if (!Ready()) {
        return 0;
    }
    return m_Floats.size() * sizeof(float) + m_Pcm.size() * sizeof(std::int16_t);
}

}  // namespace engine
