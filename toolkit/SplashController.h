#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scenes/SceneManager.h"

#include <memory>

namespace engine {
class VideoPlayer;
}

namespace Talbrook::Splash {

/// The first scene's hand-over: the splash video plays while the next scene loads in
/// the background, and the loaded scene activates once the video is over (or was
/// skipped by a tap) and the load is ready. A complete first viewing is recorded in
/// the store under the name of the video player's object; with m_ForceFirstView a tap
/// may skip only once that record exists.
class SplashController : public engine::Component {
public:
    /// A tap may end the video early (scene).
    bool m_CanSkip = true;
    /// Tapping is allowed only after a complete first viewing was recorded (scene).
    bool m_ForceFirstView = true;
    /// The video is over or was skipped; lets the loaded scene activate.
    bool m_VideoFinished = false;
    /// Real seconds to wait for the video to start before giving up on it, so that a
    /// video that never plays cannot hold the game on its first screen.
    float m_StartTimeout = 5.0f;

    void Start() override;

    /// Bound to the end of the video: records the first viewing (when it is forced) and
    /// lets the next scene in. The background load already held is the one that
    /// activates; only without one is the next scene loaded at once.
    void LoadNextScene();

    /// The store key of the first-view record: the video player's object name.
    std::string RecordKey() const;

private:
    engine::Routine FirstFrame();
    engine::Routine LoadNextSceneAsync();
    engine::Routine TryToSkip();

    engine::VideoPlayer* m_Player = nullptr;
    std::shared_ptr<engine::AsyncOperation> m_Load;
};

}  // namespace Talbrook::Splash
