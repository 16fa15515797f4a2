#include "platform/audio/ClipBaker.h"

#include <algorithm>

namespace engine {

ClipBaker::ClipBaker(const AudioClipLibrary& library) {
    for (auto& clip : library.Clips()) {
        if (!clip->Ready()) {
            m_Clips.push_back(std::move(clip));
        }
    }
    std::stable_sort(m_Clips.begin(), m_Clips.end(), [](const auto& a, const auto& b) {
        return static_cast<long long>(a->Frames()) * a->Channels() <
               static_cast<long long>(b->Frames()) * b->Channels();
    });
}

bool ClipBaker::BakeNext() {
    if (Done()) {
        return false;
    }
    m_Clips[m_Next]->Prepare();
    // The baker's reference goes: a clip no scene holds any more is not kept for it.
    m_Clips[m_Next].reset();
    ++m_Next;
    return !Done();
}

}  // namespace engine
