#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace engine {
class AudioSource;
}

namespace dashfall {

/// The long slow motion at the Twin Eagle's death: a fifth of the speed for one second
/// of game time, with the player held still.
class SlowMotionDeath : public engine::Component {
public:
    /// Set on the object's first frame.
    static inline SlowMotionDeath* instance = nullptr;
    /// Plays its clip (the Twin Eagle's death) as the slow motion starts (scene; may be null).
    engine::AudioSource* m_Audio = nullptr;

    void Start() override { instance = this; }
    void OnDestroy() override;

    void SlowMotion();

    static void ResetStatics() { instance = nullptr; }

private:
    engine::Routine SlowMotionCoroutine();
};

}  // namespace dashfall
