#pragma once

#include "platform/scene/Component.h"

namespace dashfall {

/// The aiming pivot of the dash. It stands on the player's position (as of its own
/// per-frame step); its child, the player's dash target, hangs the dash range below it,
/// so turning the pivot's up axis away from a tap puts the target towards the tap.
class DashAxis : public engine::Component {
public:
    void Update() override;
};

}  // namespace dashfall
