#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipLibrary.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

/// Makes the samples of a library's clips one at a time, in the background of the
/// first screens: between frames where there are no threads (one clip per call), or on
/// a thread of the desktop backend. The shortest clips come first, so the many small
/// cues are ready soonest and the long music last; a clip asked for meanwhile is made
/// on demand by whoever plays it, and the baker then passes it by.
///
/// The baker holds its own list, so the thread that runs it never touches the library.
/// One thread at a time calls BakeNext.
class ClipBaker {
public:
    ClipBaker() = default;
    /// Lists the library's clips whose samples are not made yet.
    explicit ClipBaker(const AudioClipLibrary& library);

    /// Makes the next clip's samples (or passes one already made); true while more remain.
    bool BakeNext();
    bool Done() const { return m_Next >= m_Clips.size(); }
    /// Clips not yet passed.
    std::size_t Remaining() const { return m_Clips.size() - m_Next; }

private:
    std::vector<std::shared_ptr<const AudioClip>> m_Clips;
    std::size_t m_Next = 0;
};

}  // namespace engine
