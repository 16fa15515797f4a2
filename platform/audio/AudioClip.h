#pragma once

#include "platform/audio/ClipLevels.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A named piece of sound: mono or interleaved stereo float samples at 44100 Hz.
/// Clips are immutable once made and shared by every voice that plays them.
class AudioClip {
public:
    /// The one sample rate of the game: clips, mixer and device all run at it.
    static constexpr int kSampleRate = 44100;

    /// Takes interleaved samples; channels must be 1 or 2 (anything else is made mono)
    /// and a trailing partial frame is dropped.
    AudioClip(std::string name, int channels, std::vector<float> samples);

    static std::shared_ptr<const AudioClip> Create(std::string name, int channels,
                                                   std::vector<float> samples);

    const std::string& Name() const { return m_Name; }
    /// What the clip is for, by its name: sets its level and how the mix treats it.
    ClipRole Role() const { return m_Role; }
    /// 1 (mono) or 2 (interleaved left, right).
    int Channels() const { return m_Channels; }
    /// Number of sample frames (one sample per channel each).
    int Frames() const { return m_Frames; }
    /// Length in seconds.
    double Length() const { return static_cast<double>(m_Frames) / kSampleRate; }
    /// Interleaved samples, Frames() * Channels() of them.
    const std::vector<float>& Samples() const { return m_Samples; }
    /// The sample of one frame and channel; a mono clip gives the same for both channels.
    float Sample(int frame, int channel) const {
        return m_Samples[static_cast<std::size_t>(frame) * m_Channels +
                         (m_Channels == 2 ? channel : 0)];
    }

private:
    std::string m_Name;
    ClipRole m_Role = ClipRole::Light;
    int m_Channels = 1;
    int m_Frames = 0;
    std::vector<float> m_Samples;
};

}  // namespace engine
