/*
 * Stores analytics calls as events in one vector, in call order. The three event methods build an
 * event with the matching factory and hand it to Record; the queries then scan that vector.
 */
#include "platform/services/RecordingAnalytics.h"

#include <utility>

namespace engine {

void RecordingAnalytics::Record(AnalyticsEvent event) {
    // Clearing a vector keeps its capacity, so the reservation is not repeated after Clear. Beyond
    // 4096 events the vector grows as usual.
    if (events.capacity() < kReservedEvents) {
        events.reserve(kReservedEvents);
    }
    events.push_back(std::move(event));
}

void RecordingAnalytics::DesignEvent(const std::string& name, std::optional<float> value) {
    Record(AnalyticsEvent::Design(name, value));
}

void RecordingAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& level1,
                                          const std::string& level2) {
    Record(AnalyticsEvent::Progression(status, level1, level2));
}

void RecordingAnalytics::ResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                                       const std::string& itemType, const std::string& itemId) {
    Record(AnalyticsEvent::Resource(flow, currency, amount, itemType, itemId));
}

// Returns copies, which stay valid when the log grows or is cleared.
std::vector<AnalyticsEvent> RecordingAnalytics::DesignEvents(const std::string& name) const {
    std::vector<AnalyticsEvent> found;
    for (const auto& e : events) {
        if (e.kind == AnalyticsEvent::Kind::Design && e.name == name) {
            found.push_back(e);
        }
    }
    return found;
}

// Counts through DesignEvents so that both use the same matching rule.
std::size_t RecordingAnalytics::CountDesign(const std::string& name) const {
    return DesignEvents(name).size();
}

}  // namespace engine
