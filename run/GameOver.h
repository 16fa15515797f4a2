#pragma once

#include "platform/scene/Component.h"

namespace dashfall {

class BonusVIPController;

/// The final game-over screen's hook into the free double-reward bonus. On the screen's
/// object it offers the bonus each time the screen opens, as the screen's opening
/// animation would; the screen is built showing and hidden on the first frame, and that
/// first showing is not an opening.
class GameOver : public engine::Component {
public:
    /// The bonus controller of the screen (supplied with the scene).
    BonusVIPController* m_Controller = nullptr;

    /// Offers the free bonus if it is due; called from the screen's animation or a button.
    void TryToShowBonusVIP();

    void Start() override;
    void OnEnable() override;

private:
    bool m_Started = false;
};

}  // namespace dashfall
