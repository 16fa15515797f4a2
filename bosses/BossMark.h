#pragma once

#include "platform/scene/Component.h"

#include <string>
#include <vector>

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
    /// The same boss's marks elsewhere (the final screen's), unlocked along with this one.
    std::vector<BossMark*> m_Copies;

    /// The boss has been beaten in this run.
    void Unlock();
    bool IsUnlocked() const;
};

}  // namespace dashfall
