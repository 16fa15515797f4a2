#pragma once

#include "platform/scene/Component.h"

namespace dashfall {

/// An effect that keeps to the machine: each frame it moves to the player's position.
class OverheatSpark : public engine::Component {
public:
    void Update() override;
};

}  // namespace dashfall
