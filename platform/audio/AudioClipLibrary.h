#pragma once

#include "platform/audio/AudioClip.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The game's clips by name. Scenes look their sounds up here; an unknown name gives
/// no clip, and a source without a clip plays nothing.
class AudioClipLibrary {
public:
    /// Adds a clip under its own name, replacing any clip of that name. Null is ignored.
    void Add(std::shared_ptr<const AudioClip> clip);
    /// The clip of that name, or null.
    std::shared_ptr<const AudioClip> Get(std::string_view name) const;
    bool Contains(std::string_view name) const;
    std::size_t Size() const { return m_Clips.size(); }
    /// Every name, in alphabetical order.
    std::vector<std::string> Names() const;
    /// Every clip, in the order of their names.
    std::vector<std::shared_ptr<const AudioClip>> Clips() const;
    void Clear() { m_Clips.clear(); }

private:
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> m_Clips;
};

}  // namespace engine
