#pragma once

#include "platform/math/Vector2.h"
#include "platform/ui/UIRect.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace dashfall {

class DoubleRewardFeedback;
class ShieldButton;

/// The shield button ("ShieldButton"): a one-hit shield for the next run for a rewarded
/// video, with its plain icon, its shield-on icon, its video symbol and its fanfare. It
/// belongs outside the run: on the menu's title screen and on the run's final screen.
ShieldButton& BuildShieldButton(engine::Scene& scene, engine::GameObject& parent,
                                engine::AnchorPreset preset, engine::Vector2 position,
                                float size = 300.0f);

/// The double-reward indicator ("DoubleRewardFeedback"): an "x2" badge lit while the
/// doubled Data payout is active.
DoubleRewardFeedback& BuildDoubleRewardIndicator(engine::Scene& scene, engine::GameObject& parent,
                                                 engine::AnchorPreset preset,
                                                 engine::Vector2 position);

}  // namespace dashfall
