#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace engine {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : m_Name(std::move(name)),
      m_Role(ClipLevels::RoleOf(m_Name)),
      m_Channels(channels == 2 ? 2 : 1),
      m_Samples(std::move(samples)) {
    std::size_t frames = m_Samples.size() / static_cast<std::size_t>(m_Channels);
    // Frame positions are ints; hours of sound beyond that are cut rather than wrapped.
    frames = std::min<std::size_t>(frames, std::numeric_limits<int>::max());
    m_Samples.resize(frames * static_cast<std::size_t>(m_Channels));
    m_Frames = static_cast<int>(frames);
}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, int channels,
                                                   std::vector<float> samples) {
    return std::make_shared<const AudioClip>(std::move(name), channels, std::move(samples));
}

}  // namespace engine
