#pragma once

#include "platform/audio/ClipLevels.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A named piece of sound: mono or interleaved stereo at 44100 Hz. Clips are immutable
/// once made and shared by every voice that plays them.
///
/// A clip either holds the float samples it was given, or is made later: it knows its
/// length from the start and gets its samples, stored as 16-bit, the first time someone
/// asks (Prepare). Game logic sees only the length, so it runs the same whether or not
/// the samples exist yet; a run that never mixes sound never makes them.
///
/// Threads: Prepare may be called from several threads at once (a baking thread and the
/// game thread); one makes the samples, the others sleep until they exist. Ready tells
/// the audio callback whether it may read them. The core starts no thread itself.
class AudioClip {
public:
    /// The one sample rate of the game: clips, mixer and device all run at it.
    static constexpr int kSampleRate = 44100;
    /// A 16-bit sample s stands for s * kPcmScale.
    static constexpr float kPcmScale = 1.0f / 32767.0f;

    /// Makes the float samples of a clip by its name: interleaved, `channels` per frame.
    using Maker = std::vector<float> (*)(std::string_view name);

    /// Takes interleaved samples; channels must be 1 or 2 (anything else is made mono)
    /// and a trailing partial frame is dropped.
    AudioClip(std::string name, int channels, std::vector<float> samples);
    /// A clip of `frames` frames whose samples `make` writes when first needed. Whatever
    /// `make` returns is cut or padded with silence to exactly that length.
    AudioClip(std::string name, int channels, int frames, Maker make);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    static std::shared_ptr<const AudioClip> Create(std::string name, int channels,
                                                   std::vector<float> samples);
    static std::shared_ptr<const AudioClip> Deferred(std::string name, int channels, int frames,
                                                     Maker make);

    const std::string& Name() const { return m_Name; }
    /// What the clip is for, by its name: sets its level and how the mix treats it.
    ClipRole Role() const { return m_Role; }
    /// 1 (mono) or 2 (interleaved left, right).
    int Channels() const { return m_Channels; }
    /// Number of sample frames (one sample per channel each), known before the samples.
    int Frames() const { return m_Frames; }
    /// Length in seconds.
    double Length() const { return static_cast<double>(m_Frames) / kSampleRate; }

    /// True once the samples exist (always for a clip made from samples).
    bool Ready() const { return m_State.load(std::memory_order_acquire) == kReady; }
    /// Makes the samples now unless they exist; returns once they do.
    void Prepare() const;

    /// A copy of the interleaved samples as floats, Frames() * Channels() of them (made
    /// first if need be). For checks and tools; playback reads the store directly.
    std::vector<float> Samples() const;
    /// The sample of one frame and channel (made first if need be); a mono clip gives
    /// the same for both channels.
    float Sample(int frame, int channel) const;

    /// The store, once Ready: float samples for a clip made from samples, else 16-bit
    /// ones (kPcmScale). At most one of the two is non-null (none for an empty clip).
    const float* FloatData() const { return m_Floats.empty() ? nullptr : m_Floats.data(); }
    const std::int16_t* PcmData() const { return m_Pcm.empty() ? nullptr : m_Pcm.data(); }
    /// Bytes the samples take (0 until they exist).
    std::size_t SampleBytes() const;

private:
    static constexpr int kPending = 0;
    static constexpr int kMaking = 1;
    static constexpr int kReady = 2;

    std::string m_Name;
    ClipRole m_Role = ClipRole::Light;
    int m_Channels = 1;
    int m_Frames = 0;
    Maker m_Make = nullptr;
    // Written once, by the thread that wins kPending -> kMaking, before kReady is
    // published; read only after Ready.
    mutable std::vector<float> m_Floats;
    mutable std::vector<std::int16_t> m_Pcm;
    mutable std::atomic<int> m_State{kPending};
};

}  // namespace engine
