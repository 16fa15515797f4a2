/*
 * Turns samples into what playback reads, held in one of three stores: the floats given, one
 * 16-bit array, or 16-bit blocks made on demand. The constructor picks the store, and m_State
 * moves from kPending through kMaking to kReady. MakeBlock, Samples and Sample go through Prepare
 * first, so they find a finished clip. For a streamed clip, m_SourceLock serialises rendering,
 * while the block pointers are atomic so they can be read without that lock.
 */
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
    // Negated because a comparison with not-a-number is false, so it enters the branch too.
    if (!(std::fabs(x) <= 1.0f)) {
        // Beyond full scale is held there; not-a-number is silence.
        x = std::isnan(x) ? 0.0f : (x > 0.0f ? 1.0f : -1.0f);
    }
    // Full scale is 32767 on both sides, so -32768 never appears and kPcmScale undoes the scaling
    // evenly. 0.5 gives 16383.5, which rounds away from zero to 16384.
    return static_cast<std::int16_t>(std::lround(x * 32767.0f));
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : m_Name(std::move(name)),
      m_Role(ClipLevels::RoleOf(m_Name)),
      m_Channels(channels == 2 ? 2 : 1),
      m_Floats(std::move(samples)) {
    // Uses m_Channels, already forced to 1 or 2, so the division is never by zero. Five stereo
    // samples give 2 frames, and the resize drops the fifth.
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
        // Ready from the start, so Prepare returns before it could call a null m_Make.
        m_State.store(kReady, std::memory_order_release);
    }
}

AudioClip::AudioClip(std::string name, int channels, int frames, SourceMaker makeSource)
    : m_Name(std::move(name)),
      m_Role(ClipLevels::RoleOf(m_Name)),
      m_Channels(channels == 2 ? 2 : 1),
      m_Frames(std::max(frames, 0)),
      m_MakeSource(makeSource) {
    if (!m_MakeSource || m_Frames == 0) {
        // Nothing to stream: silence of its length, like a maker-less clip.
        m_MakeSource = nullptr;
        // With m_MakeSource null, IsStreamed is false, so Samples, Sample and SampleBytes use
        // m_Pcm and leave the unallocated m_Blocks alone.
        m_Pcm.assign(static_cast<std::size_t>(m_Frames) * static_cast<std::size_t>(m_Channels), 0);
        m_State.store(kReady, std::memory_order_release);
        return;
    }
    // Rounds up so a partial last block counts: 100000 frames give 132767 / 32768 = 4 blocks, the
    // last one holding 1696 frames.
    m_BlockCount = (m_Frames + kBlockFrames - 1) / kBlockFrames;
    m_Blocks =
        std::make_unique<std::atomic<std::int16_t*>[]>(static_cast<std::size_t>(m_BlockCount));
    for (int b = 0; b < m_BlockCount; ++b) {
        m_Blocks[b].store(nullptr, std::memory_order_relaxed);
    }
}

AudioClip::~AudioClip() {
    // m_BlockCount is 0 unless the clip is streamed, so a null m_Blocks is not indexed. Slots
    // without a block hold null, which delete[] accepts.
    for (int b = 0; b < m_BlockCount; ++b) {
        delete[] m_Blocks[b].load(std::memory_order_relaxed);
    }
}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, int channels,
                                                   std::vector<float> samples) {
    return std::make_shared<const AudioClip>(std::move(name), channels, std::move(samples));
}

std::shared_ptr<const AudioClip> AudioClip::Deferred(std::string name, int channels, int frames,
                                                     Maker make) {
    return std::make_shared<const AudioClip>(std::move(name), channels, frames, make);
}

std::shared_ptr<const AudioClip> AudioClip::Streamed(std::string name, int channels, int frames,
                                                     SourceMaker makeSource) {
    return std::make_shared<const AudioClip>(std::move(name), channels, frames, makeSource);
}

// Full size for each block but perhaps the last. The index must be in [0, m_BlockCount); past the
// end the result is zero or negative.
int AudioClip::BlockFrames(int index) const {
    return std::min(kBlockFrames, m_Frames - index * kBlockFrames);
}

// Needs m_Source set and m_SourceLock held by the caller, and room in pcm for BlockFrames(index) *
// m_Channels samples. The source writes floats into a scratch buffer, which are then converted one
// by one.
void AudioClip::RenderPcm(int index, std::int16_t* pcm) const {
    const std::size_t count =
        static_cast<std::size_t>(BlockFrames(index)) * static_cast<std::size_t>(m_Channels);
    std::vector<float> made(count);
    m_Source->Render(index * kBlockFrames, BlockFrames(index), made.data());
    for (std::size_t i = 0; i < count; ++i) {
        pcm[i] = ToPcm(made[i]);
    }
}

void AudioClip::MakeBlockLocked(int index) const {
    // Checked again under the lock: two threads can both find the slot empty in MakeBlock, and the
    // second must not overwrite, and so leak, the first one's block.
    if (m_Blocks[index].load(std::memory_order_relaxed)) {
        return;
    }
    auto block = std::make_unique<std::int16_t[]>(static_cast<std::size_t>(BlockFrames(index)) *
                                                  static_cast<std::size_t>(m_Channels));
    RenderPcm(index, block.get());
    // Published only when full. The release pairs with the acquire in Block, so a reader that sees
    // the pointer also sees the samples. The slot owns the block from here until TakeBlock or the
    // destructor.
    m_Blocks[index].store(block.release(), std::memory_order_release);
}

void AudioClip::MakeBlock(int index) const {
    // The range tests come before Block, which indexes without checking. An existing block is left
    // without taking the lock.
    if (!IsStreamed() || index < 0 || index >= m_BlockCount || Block(index)) {
        return;
    }
    // Must come before the lock: Prepare takes m_SourceLock itself, and a std::mutex cannot be
    // locked twice by one thread.
    Prepare();
    const std::lock_guard<std::mutex> lock(m_SourceLock);
    MakeBlockLocked(index);
}

std::unique_ptr<std::int16_t[]> AudioClip::TakeBlock(int index) const {
    if (!IsStreamed() || index < kHeadBlocks || index >= m_BlockCount) {
        return nullptr;
    }
    // The exchange empties the slot and hands over ownership in one step, so two callers cannot
    // both free a block. The result is null if the block was not made, and MakeBlock can fill the
    // slot again later.
    return std::unique_ptr<std::int16_t[]>(
        m_Blocks[index].exchange(nullptr, std::memory_order_acq_rel));
}

void AudioClip::Prepare() const {
    int state = m_State.load(std::memory_order_acquire);
    if (state == kReady) {
        return;
    }
    // The exchange lets one thread through to make the clip; a thread that loses falls through to
    // the wait at the end.
    if (state == kPending &&
        m_State.compare_exchange_strong(state, kMaking, std::memory_order_acquire)) {
        if (IsStreamed()) {
            try {
                const std::lock_guard<std::mutex> lock(m_SourceLock);
                m_Source = m_MakeSource(m_Name);
                // Head blocks are made before kReady is stored, so Ready implies they exist. The
                // min keeps the loop inside a clip with fewer blocks than that.
                for (int b = 0; b < std::min(kHeadBlocks, m_BlockCount); ++b) {
                    MakeBlockLocked(b);
                }
            } catch (...) {
                // A later call can then run m_MakeSource again and replace any source this attempt
                // left behind.
                m_State.store(kPending, std::memory_order_release);
                throw;
            }
            m_State.store(kReady, std::memory_order_release);
            return;
        }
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
        // Frames() was fixed before the samples existed, so the store must match it. With a count
        // of 10, a maker giving 7 leaves three zeros at the end, and one giving 12 loses its last
        // two.
        const std::size_t given = std::min(count, made.size());
        for (std::size_t i = 0; i < given; ++i) {
            pcm[i] = ToPcm(made[i]);
        }
        m_Pcm = std::move(pcm);
        // Stored after m_Pcm is in place: a thread that reads kReady with acquire may then read
        // m_Pcm without a lock.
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
    if (IsStreamed()) {
        std::vector<float> out;
        out.reserve(static_cast<std::size_t>(m_Frames) * static_cast<std::size_t>(m_Channels));
        const std::lock_guard<std::mutex> lock(m_SourceLock);
        // One full block of scratch, reused throughout. A shorter last block fills only its start,
        // and count keeps the stale rest out of the result.
        std::vector<std::int16_t> pcm(static_cast<std::size_t>(kBlockFrames) * m_Channels);
        for (int b = 0; b < m_BlockCount; ++b) {
            RenderPcm(b, pcm.data());
            const std::size_t count = static_cast<std::size_t>(BlockFrames(b)) * m_Channels;
            for (std::size_t i = 0; i < count; ++i) {
                out.push_back(static_cast<float>(pcm[i]) * kPcmScale);
            }
        }
        return out;
    }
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
    if (IsStreamed()) {
        // The frame must be in [0, Frames()) and, for stereo, the channel 0 or 1; neither is
        // checked. Frame 40000 lies in block 1 at offset 7232, so its right stereo sample is at
        // 7232 * 2 + 1 = 14465.
        const int block = frame >> kBlockShift;
        const std::lock_guard<std::mutex> lock(m_SourceLock);
        // Reads within one block render it once; jumping between blocks renders again at each
        // change.
        if (m_PeekBlock != block) {
            m_Peek.resize(static_cast<std::size_t>(BlockFrames(block)) * m_Channels);
            RenderPcm(block, m_Peek.data());
            m_PeekBlock = block;
        }
        const std::size_t at = static_cast<std::size_t>(frame - block * kBlockFrames) * m_Channels +
                               (m_Channels == 2 ? static_cast<std::size_t>(channel) : 0);
        return static_cast<float>(m_Peek[at]) * kPcmScale;
    }
    const std::size_t at = static_cast<std::size_t>(frame) * static_cast<std::size_t>(m_Channels) +
                           (m_Channels == 2 ? static_cast<std::size_t>(channel) : 0);
    return m_Floats.empty() ? static_cast<float>(m_Pcm[at]) * kPcmScale : m_Floats[at];
}

std::size_t AudioClip::SampleBytes() const {
    if (!Ready()) {
        return 0;
    }
    if (IsStreamed()) {
        std::size_t bytes = 0;
        // Blocks may come and go during the count, so the sum is a momentary figure.
        for (int b = 0; b < m_BlockCount; ++b) {
            if (Block(b)) {
                bytes +=
                    static_cast<std::size_t>(BlockFrames(b)) * m_Channels * sizeof(std::int16_t);
            }
        }
        return bytes;
    }
    // At most one store is filled, so the sum is that store's size: one second of 16-bit stereo is
    // 44100 * 2 * 2 = 176400 bytes.
    return m_Floats.size() * sizeof(float) + m_Pcm.size() * sizeof(std::int16_t);
}

}  // namespace engine
