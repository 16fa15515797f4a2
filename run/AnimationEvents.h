#pragma once

#include "platform/scene/Component.h"

namespace dashfall {

/// Operations placed as events on the run scene's animations; no code calls them.
class AnimationEvents : public engine::Component {
public:
    /// Deactivates this object (pooled effects return themselves to the pool this way).
    void DisableWhenFinish();
    /// Lets the wave spawner spawn.
    void StartSpawn();
    /// Plays the audio source on this object unless sounds are muted.
    void PlaySound();
};

}  // namespace dashfall
