#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Animator;
class GameObject;
class Image;
}  // namespace engine

namespace dashfall {

class SpawnController;

/// The arena background: one picture per stage of the run, moved on with a space warp
/// and a fade a few seconds after each boss falls. A run started from a checkpoint past
/// a boss begins on that boss's next background.
class BackgroundChanger : public engine::Component {
public:
    /// Float "Stage": the stage shown.
    engine::Animator* m_BackgroundAnimator = nullptr;
    /// The picture on screen.
    engine::Image* m_CurrentBackground = nullptr;
    /// Picture (sprite name) of each stage, in order.
    std::vector<std::string> m_StageBackgrounds;
    /// The warp effect, shown as the change begins and again on the new picture.
    engine::GameObject* m_SpaceWarpParticle = nullptr;
    /// The fade over the old picture.
    engine::GameObject* m_BackgroundFade = nullptr;
    /// Stage shown, index in m_StageBackgrounds.
    std::int32_t m_BackgroundIndex = 0;
    /// The spawner, to read its waves.
    SpawnController* m_SpawnController = nullptr;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// The stage the live changer shows (0 without one): the desktop renderer paints the
    /// backdrop of that stage behind the arena.
    static int ShownStage();
    static void ResetStatics() { s_Shown = nullptr; }

    /// A boss has fallen: starts the change to the next stage.
    void StartChange();

private:
    engine::Routine ChangeStageBackground();
    void ShowPicture();

    static inline BackgroundChanger* s_Shown = nullptr;
};

}  // namespace dashfall
