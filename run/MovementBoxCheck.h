#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/StaticEvent.h"

namespace dashfall {

/// A trigger area that tells the tutorial the machine has reached a marked spot. Only the
/// player's machine (tag "Player") counts; enemies and bullets pass unnoticed.
class MovementBoxCheck : public engine::Component {
public:
    /// Raised when the machine's contact with the area begins.
    static inline engine::StaticEvent<> MovementEvent;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace dashfall
