#pragma once

#include "platform/scene/Component.h"

namespace dashfall {

/// Kracko's eye: it keeps turning towards the player, so its shots fly roughly at it.
class KrackoEye : public engine::Component {
public:
    void Update() override;
};

}  // namespace dashfall
