#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace dashfall {

class BonusVIPController;

/// The free double-reward offer as a popup over `parent`: a dimmed cover that takes
/// the touches, the offer, a claim button ("BonusVIPClaimButton": grants the bonus and
/// closes) and a close button ("BonusVIPCloseButton"). Hidden until the controller
/// shows it; with showAtStart it tries on the screen's first frame.
BonusVIPController& BuildBonusVIPPopup(engine::Scene& scene, engine::GameObject& parent,
                                       bool showAtStart);

/// The popup over `canvas`, offered each time the final screen `result` opens after a run
/// (never at the start of one).
BonusVIPController& AttachBonusVIPToFinalScreen(engine::Scene& scene, engine::GameObject& canvas,
                                                engine::GameObject& result);

}  // namespace dashfall
