#pragma once

#include "platform/scene/Component.h"

namespace dashfall {

/// The free double-reward bonus. For now only the call the game-over screen makes; the
/// popup, the grant and the reminders come with the bonus's own work.
class BonusVIPController : public engine::Component {
public:
    /// Shows the bonus popup when the player has played enough; does nothing yet.
    void TryToShow() {}
};

}  // namespace dashfall
