#pragma once

#include "platform/audio/ClipLevels.h"
#include "platform/audio/ClipSource.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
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
/// A streamed clip (music) is never whole: its samples are made in blocks of
/// kBlockFrames as it plays, a few ahead of every voice (ClipStreamer), and the blocks
/// behind are let go again. Its first kHeadBlocks stay once made, so a voice that starts
/// it is heard from its start whatever the streamer is doing; a block that is missing
/// when the mix reaches it plays as silence.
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
    /// Makes the source of a streamed clip by its name.
    using SourceMaker = std::unique_ptr<ClipSource> (*)(std::string_view name);

    /// Frames per block of a streamed clip: about 0.74 s.
    static constexpr int kBlockShift = 15;
    static constexpr int kBlockFrames = 1 << kBlockShift;
    /// Blocks at the start of a streamed clip that stay once made: a voice that starts
    /// it gives the streamer that long (0.74 s) to make the next one.
    static constexpr int kHeadBlocks = 1;

    /// Takes interleaved samples; channels must be 1 or 2 (anything else is made mono)
    /// and a trailing partial frame is dropped.
    AudioClip(std::string name, int channels, std::vector<float> samples);
    /// A clip of `frames` frames whose samples `make` writes when first needed. Whatever
    /// `make` returns is cut or padded with silence to exactly that length.
    AudioClip(std::string name, int channels, int frames, Maker make);
    /// A streamed clip of `frames` frames: `makeSource` is called once, when first needed,
    /// and its source writes the samples block by block.
    AudioClip(std::string name, int channels, int frames, SourceMaker makeSource);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    static std::shared_ptr<const AudioClip> Create(std::string name, int channels,
                                                   std::vector<float> samples);
    static std::shared_ptr<const AudioClip> Deferred(std::string name, int channels, int frames,
                                                     Maker make);
    static std::shared_ptr<const AudioClip> Streamed(std::string name, int channels, int frames,
                                                     SourceMaker makeSource);

    const std::string& Name() const { return m_Name; }
    /// What the clip is for, by its name: sets its level and how the mix treats it.
    ClipRole Role() const { return m_Role; }
    /// 1 (mono) or 2 (interleaved left, right).
    int Channels() const { return m_Channels; }
    /// Number of sample frames (one sample per channel each), known before the samples.
    int Frames() const { return m_Frames; }
    /// Length in seconds.
    double Length() const { return static_cast<double>(m_Frames) / kSampleRate; }

    /// True once the samples exist (always for a clip made from samples); for a streamed
    /// clip, once its source and its first blocks do.
    bool Ready() const { return m_State.load(std::memory_order_acquire) == kReady; }
    /// Makes the samples now unless they exist; returns once they do.
    void Prepare() const;

    bool IsStreamed() const { return m_MakeSource != nullptr; }
    /// Blocks of a streamed clip (0 for any other).
    int BlockCount() const { return m_BlockCount; }
    /// The 16-bit samples of one block of a streamed clip once made, else null. The audio
    /// callback reads them under its mixer's lock, which TakeBlock's callers hold.
    const std::int16_t* Block(int index) const {
        return m_Blocks[index].load(std::memory_order_acquire);
    }
    /// Makes one block now unless it exists (and the clip first, if need be).
    void MakeBlock(int index) const;
    /// Lets go of one block (never a head block): the store comes back, to be freed once
    /// no reader can hold it.
    std::unique_ptr<std::int16_t[]> TakeBlock(int index) const;

    /// A copy of the interleaved samples as floats, Frames() * Channels() of them (made
    /// first if need be; a streamed clip writes them afresh and keeps none of them). For
    /// checks and tools; playback reads the store directly.
    std::vector<float> Samples() const;
    /// The sample of one frame and channel (made first if need be); a mono clip gives
    /// the same for both channels.
    float Sample(int frame, int channel) const;

    /// The store, once Ready: float samples for a clip made from samples, else 16-bit
    /// ones (kPcmScale). At most one of the two is non-null (none for an empty clip).
    const float* FloatData() const { return m_Floats.empty() ? nullptr : m_Floats.data(); }
    const std::int16_t* PcmData() const { return m_Pcm.empty() ? nullptr : m_Pcm.data(); }
    /// Bytes the samples take (0 until they exist; the blocks held, for a streamed clip).
    std::size_t SampleBytes() const;

private:
    int BlockFrames(int index) const;
    void MakeBlockLocked(int index) const;
    /// The samples of a block, as the store holds them.
    void RenderPcm(int index, std::int16_t* pcm) const;

    static constexpr int kPending = 0;
    static constexpr int kMaking = 1;
    static constexpr int kReady = 2;

    std::string m_Name;
    ClipRole m_Role = ClipRole::Light;
    int m_Channels = 1;
    int m_Frames = 0;
    Maker m_Make = nullptr;
    SourceMaker m_MakeSource = nullptr;
    int m_BlockCount = 0;
    // Set by the thread that makes the clip, before kReady; then used under m_SourceLock,
    // which also keeps one block from being made twice.
    mutable std::unique_ptr<ClipSource> m_Source;
    mutable std::mutex m_SourceLock;
    mutable std::unique_ptr<std::atomic<std::int16_t*>[]> m_Blocks;
    // The block Sample last read, written afresh: a held block may go at any moment.
    mutable std::vector<std::int16_t> m_Peek;
    mutable int m_PeekBlock = -1;
    // Written once, by the thread that wins kPending -> kMaking, before kReady is
    // published; read only after Ready.
    mutable std::vector<float> m_Floats;
    mutable std::vector<std::int16_t> m_Pcm;
    mutable std::atomic<int> m_State{kPending};
};

}  // namespace engine
