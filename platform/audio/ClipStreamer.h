#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"

#include <climits>
#include <memory>
#include <vector>

namespace engine {

/// Keeps the streamed clips (music, AudioClip::Streamed) of a mixer's voices made a
/// little ahead of where each voice plays, and lets go of the blocks no voice is near:
/// a few seconds of each playing piece are held instead of every piece whole.
///
/// Service does a step of that work and returns; whoever owns the device calls it often
/// (the desktop from its audio worker thread, the browser between frames), well within
/// kAheadSeconds. It is never called by the audio callback. One thread at a time.
class ClipStreamer {
public:
    /// Sound made ahead of every voice that plays a streamed clip, at its pitch.
    static constexpr double kAheadSeconds = 1.5;

    explicit ClipStreamer(Mixer& mixer) : m_Mixer(mixer) {}

    /// Makes up to `maxBlocks` missing blocks, nearest to a voice first, and lets go of
    /// the blocks behind. Returns the blocks made.
    int Service(int maxBlocks = INT_MAX);
    /// Blocks let go since the streamer began.
    long BlocksReleased() const { return m_Released; }

private:
    struct Playhead {
        std::shared_ptr<const AudioClip> clip;
        double cursor;
        double pitch;
        bool loop;
    };

    /// The playheads of the voices on streamed clips; the mixer's lock is held.
    void ReadPlayheadsLocked(std::vector<Playhead>& out) const;
    /// Blocks a playhead needs, nearest first.
    static void Wanted(const Playhead& head, std::vector<int>& blocks);

    Mixer& m_Mixer;
    // Clips with blocks the streamer made, until they are down to their head again.
    std::vector<std::shared_ptr<const AudioClip>> m_Clips;
    std::vector<Playhead> m_Heads;
    long m_Released = 0;
};

}  // namespace engine
