#include "platform/audio/ClipStreamer.h"

#include "platform/audio/Voice.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ClipStreamer::ReadPlayheadsLocked(std::vector<Playhead>& out) const {
    out.clear();
    for (const Voice* voice : m_Mixer.m_Voices) {
        // A stopped voice starts again from the head, which stays.
        if (voice->m_Clip && voice->m_Clip->IsStreamed() && voice->m_Clip->Ready() &&
            voice->m_State != Voice::State::Stopped) {
            out.push_back(Playhead{voice->m_Clip, voice->m_Cursor, voice->m_Pitch, voice->m_Loop});
        }
    }
}

void ClipStreamer::Wanted(const Playhead& head, std::vector<int>& blocks) {
    const long frames = head.clip->Frames();
    const double ahead = kAheadSeconds * AudioClip::kSampleRate * std::max(head.pitch, 1.0);
    const long first = std::min(static_cast<long>(head.cursor), frames - 1);
    // One frame more: the mix reads the frame after the cursor.
    const long end = first + static_cast<long>(ahead) + 1;
    const long last = std::min(end, frames - 1);
    for (long b = first >> AudioClip::kBlockShift; b <= last >> AudioClip::kBlockShift; ++b) {
        blocks.push_back(static_cast<int>(b));
    }
    if (head.loop && end >= frames) {
        // Round the loop point into the start again.
        const long over = std::min(end - frames, frames - 1);
        for (long b = 0; b <= over >> AudioClip::kBlockShift; ++b) {
            blocks.push_back(static_cast<int>(b));
        }
    }
}

int ClipStreamer::Service(int maxBlocks) {
    {
        SpinLock::Guard guard(m_Mixer.m_Lock);
        ReadPlayheadsLocked(m_Heads);
    }
    for (const Playhead& head : m_Heads) {
        if (std::find(m_Clips.begin(), m_Clips.end(), head.clip) == m_Clips.end()) {
            m_Clips.push_back(head.clip);
        }
    }

    // Make what the playheads will reach, nearest first across them all.
    int made = 0;
    std::vector<int> blocks;
    for (std::size_t step = 0; made < maxBlocks; ++step) {
        bool more = false;
        for (const Playhead& head : m_Heads) {
            blocks.clear();
            Wanted(head, blocks);
            if (step >= blocks.size()) {
                continue;
            }
            more = true;
            const int block = blocks[step];
            if (!head.clip->Block(block) && made < maxBlocks) {
                head.clip->MakeBlock(block);
                ++made;
            }
        }
        if (!more) {
            break;
        }
    }

    // Let go of the blocks no voice needs, checked again against the voices as they are
    // now, under the lock the callback mixes under, so it never reads a freed block.
    std::vector<std::unique_ptr<std::int16_t[]>> freed;
    std::vector<char> keep;
    {
        SpinLock::Guard guard(m_Mixer.m_Lock);
        ReadPlayheadsLocked(m_Heads);
        for (const auto& clip : m_Clips) {
            keep.assign(static_cast<std::size_t>(clip->BlockCount()), 0);
            for (const Playhead& head : m_Heads) {
                if (head.clip != clip) {
                    continue;
                }
                blocks.clear();
                Wanted(head, blocks);
                for (const int b : blocks) {
                    keep[static_cast<std::size_t>(b)] = 1;
                }
            }
            for (int b = AudioClip::kHeadBlocks; b < clip->BlockCount(); ++b) {
                if (!keep[static_cast<std::size_t>(b)] && clip->Block(b)) {
                    freed.push_back(clip->TakeBlock(b));
                }
            }
        }
    }
    m_Released += static_cast<long>(freed.size());
    freed.clear();

    // A clip down to its head blocks and playing nowhere is no longer watched.
    m_Clips.erase(std::remove_if(m_Clips.begin(), m_Clips.end(),
                                 [this](const std::shared_ptr<const AudioClip>& clip) {
                                     for (const Playhead& head : m_Heads) {
                                         if (head.clip == clip) {
                                             return false;
                                         }
                                     }
                                     for (int b = AudioClip::kHeadBlocks; b < clip->BlockCount();
                                          ++b) {
                                         if (clip->Block(b)) {
                                             return false;
                                         }
                                     }
                                     return true;
                                 }),
                  m_Clips.end());
    return made;
}

}  // namespace engine
