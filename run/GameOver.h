#pragma once

#include "platform/scene/Component.h"

namespace dashfall {

class BonusVIPController;

/// The final game-over screen's hook into the free double-reward bonus.
class GameOver : public engine::Component {
public:
    /// The bonus controller of the screen (supplied with the scene).
    BonusVIPController* m_Controller = nullptr;

    /// Offers the free bonus if it is due; called from the screen's animation or a button.
    void TryToShowBonusVIP();
};

}  // namespace dashfall
