#pragma once

#include "platform/scene/Component.h"

#include <string>

namespace engine {
class AudioSource;
}

namespace dashfall {

/// The sound cues of the ready-go banner at the start of a run; events placed in the
/// banner's animation call Ready and Go at the matching points.
class ReadyGo : public engine::Component {
public:
    /// The component's own audio source, found on its first frame.
    engine::AudioSource* m_Audio = nullptr;
    /// Clip names (scene).
    std::string m_Ready;
    std::string m_Go;

    void Start() override;

    void Ready() { Play(m_Ready); }
    void Go() { Play(m_Go); }

private:
    void Play(const std::string& clip);
};

}  // namespace dashfall
