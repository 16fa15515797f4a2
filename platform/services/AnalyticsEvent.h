#pragma once

#include "platform/services/Analytics.h"

#include <optional>
#include <string>

namespace engine {

/// One analytics event as sent, whatever its kind; fields of other kinds stay empty.
struct AnalyticsEvent {
    enum class Kind { Design, Progression, Resource };
    Kind kind = Kind::Design;

    // Design events.
    std::string name;
    std::optional<float> value;

    // Progression events.
    ProgressionStatus status = ProgressionStatus::Start;
    std::string level1;
    std::string level2;

    // Resource events.
    ResourceFlow flow = ResourceFlow::Source;
    std::string currency;
    float amount = 0.0f;
    std::string itemType;
    std::string itemId;

    static AnalyticsEvent Design(std::string name, std::optional<float> value = std::nullopt);
    static AnalyticsEvent Progression(ProgressionStatus status, std::string level1,
                                      std::string level2);
    static AnalyticsEvent Resource(ResourceFlow flow, std::string currency, float amount,
                                   std::string itemType, std::string itemId);

    bool operator==(const AnalyticsEvent&) const = default;
};

}  // namespace engine
