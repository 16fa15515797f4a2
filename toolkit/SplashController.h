#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace Talbrook::Splash {

/// The first scene's hand-over: the next scene loads in the background while the title
/// card is up, and activates once the card is over (or was skipped by a tap) and the
/// load is ready. For now the card is a timed title in place of the splash video.
class SplashController : public engine::Component {
public:
    /// A tap may end the card early.
    bool m_CanSkip = true;
    /// Seconds of game time the title card stays up.
    float m_CardSeconds = 1.5f;
    /// The card is over or was skipped; lets the loaded scene activate.
    bool m_VideoFinished = false;

    void Start() override;

private:
    engine::Routine FirstFrame();
    engine::Routine LoadNextSceneAsync();
    engine::Routine TryToSkip();
};

}  // namespace Talbrook::Splash
