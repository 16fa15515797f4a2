#pragma once

#include "platform/services/Analytics.h"
#include "platform/services/AnalyticsEvent.h"

#include <string>
#include <vector>

namespace engine {

/// Keeps every event it is sent, in order, for tests and headless checks. Its first event
/// makes room for many more at once, so that a warm run's events (a wave's start and end)
/// do not grow the log inside a frame.
class RecordingAnalytics : public Analytics {
public:
    static constexpr std::size_t kReservedEvents = 4096;

    void Initialize() override { ++initializeCount; }
    void DesignEvent(const std::string& name, std::optional<float> value = std::nullopt) override;
    void ProgressionEvent(ProgressionStatus status, const std::string& level1,
                          const std::string& level2) override;
    void ResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                       const std::string& itemType, const std::string& itemId) override;

    /// Design events with this name, in order.
    std::vector<AnalyticsEvent> DesignEvents(const std::string& name) const;
    /// How many design events with this name were sent.
    std::size_t CountDesign(const std::string& name) const;
    void Clear() { events.clear(); }

    std::vector<AnalyticsEvent> events;
    int initializeCount = 0;

private:
    void Record(AnalyticsEvent event);
};

}  // namespace engine
