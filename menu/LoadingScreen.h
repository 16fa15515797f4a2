#pragma once

#include "platform/scene/Component.h"

namespace engine {
class Animator;
}

namespace dashfall {

/// Kinds of screen transition.
enum class Transition : int {
    /// Cover the screen.
    FADE_IN = 0,
    /// Uncover it.
    FADE_OUT = 1,
};

/// The full-screen transition of the menu and run scenes: each scene opens by uncovering
/// the screen on its first frame and covers it before it is left.
class LoadingScreen : public engine::Component {
public:
    /// Set on its first frame.
    static inline LoadingScreen* instance = nullptr;

    /// Needs the trigger "ActiveTransition" and the float "TransitionType" (0 cover,
    /// 1 uncover).
    engine::Animator* m_Animator = nullptr;

    void Start() override;
    void OnDestroy() override;

    /// Fires the transition; any value besides the two kinds only fires the trigger.
    void CallLoadScreen(Transition transitionType);

    static void ResetStatics() { instance = nullptr; }
};

}  // namespace dashfall
