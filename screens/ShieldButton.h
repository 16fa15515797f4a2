#pragma once

#include "platform/scene/Component.h"

namespace dashfall {

/// The shield offer outside the run. For now only the shared flag the player spends;
/// the button itself (video, icons, lock) comes with the rewards screens.
class ShieldButton : public engine::Component {
public:
    /// The player starts the next run with a one-hit shield.
    static inline bool HaveShield = false;

    static void ResetStatics() { HaveShield = false; }
};

}  // namespace dashfall
