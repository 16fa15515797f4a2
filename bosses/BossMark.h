#pragma once

#include "platform/scene/Component.h"

#include <string>

namespace engine {
class Image;
}

namespace dashfall {

/// One boss's marker on the run's progress display: it shows the picture the scene gives
/// it until the wave spawner unlocks it, then the beaten picture for the rest of the run.
class BossMark : public engine::Component {
public:
    /// The marker's image (scene).
    engine::Image* m_Renderer = nullptr;
    /// The not-yet-beaten picture (scene); no operation reads it.
    std::string m_Locked_Sprite;
    /// The beaten picture (scene).
    std::string m_Unlocked_Sprite;

    /// The boss has been beaten in this run.
    void Unlock();
};

}  // namespace dashfall
