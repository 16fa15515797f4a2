#pragma once

#include "platform/services/Clock.h"

namespace engine {

/// The browser's UTC clock (Date.now), as saved-date ticks.
class WebClock : public Clock {
public:
    std::int64_t UtcNowTicks() const override;
};

}  // namespace engine
