#pragma once

#include "platform/scene/Component.h"

namespace engine {
class SpriteRenderer;
}

namespace dashfall {

/// The slash an enemy shows where it is hit: cyan while the player's charge is ready,
/// white otherwise.
class Slash : public engine::Component {
public:
    /// The slash picture.
    engine::SpriteRenderer* m_Render = nullptr;

    void OnEnable() override;
};

}  // namespace dashfall
