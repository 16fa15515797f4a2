#pragma once

#include "platform/scene/Component.h"

namespace dashfall {

/// Starts the analytics SDK on the start-up scene's first frame; every event of the game
/// is sent after this.
class AnalyticsInitializer : public engine::Component {
public:
    void Start() override;
};

}  // namespace dashfall
