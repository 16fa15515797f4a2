/*
 * Keeps shared references to clips in a map ordered by name, which gives the listings their order
 * and lets lookups use a string_view without building a string. Replacing or clearing an entry
 * drops only the library's reference, so a clip held elsewhere lives on.
 */
#include "platform/audio/AudioClipLibrary.h"

#include <utility>

namespace engine {

void AudioClipLibrary::Add(std::shared_ptr<const AudioClip> clip) {
    if (!clip) {
        return;
    }
    // Copied before the call, since clip may be moved from before a name read in the same argument
    // list.
    const std::string name = clip->Name();
    m_Clips.insert_or_assign(name, std::move(clip));
}

std::shared_ptr<const AudioClip> AudioClipLibrary::Get(std::string_view name) const {
    const auto it = m_Clips.find(name);
    return it == m_Clips.end() ? nullptr : it->second;
}

bool AudioClipLibrary::Contains(std::string_view name) const {
    return m_Clips.find(name) != m_Clips.end();
}

std::vector<std::string> AudioClipLibrary::Names() const {
    std::vector<std::string> names;
    names.reserve(m_Clips.size());
    for (const auto& entry : m_Clips) {
        names.push_back(entry.first);
    }
    return names;
}

std::vector<std::shared_ptr<const AudioClip>> AudioClipLibrary::Clips() const {
    std::vector<std::shared_ptr<const AudioClip>> clips;
    clips.reserve(m_Clips.size());
    for (const auto& entry : m_Clips) {
        clips.push_back(entry.second);
    }
    return clips;
}

}  // namespace engine
