/*
 * Builds analytics events through one factory per kind, each starting from a default event and
 * filling in the fields of its own kind. The untouched fields keep their defaults, so the
 * memberwise equality can compare whole events. Texts arrive by value and are moved into the
 * event.
 */
#include "platform/services/AnalyticsEvent.h"

namespace engine {

AnalyticsEvent AnalyticsEvent::Design(std::string name, std::optional<float> value) {
    AnalyticsEvent e;
    e.kind = Kind::Design;
    e.name = std::move(name);
    e.value = value;
    return e;
}

AnalyticsEvent AnalyticsEvent::Progression(ProgressionStatus status, std::string level1,
                                           std::string level2) {
    AnalyticsEvent e;
    e.kind = Kind::Progression;
    e.status = status;
    e.level1 = std::move(level1);
    e.level2 = std::move(level2);
    return e;
}

AnalyticsEvent AnalyticsEvent::Resource(ResourceFlow flow, std::string currency, float amount,
                                        std::string itemType, std::string itemId) {
    AnalyticsEvent e;
    e.kind = Kind::Resource;
    e.flow = flow;
    e.currency = std::move(currency);
    e.amount = amount;
    e.itemType = std::move(itemType);
    e.itemId = std::move(itemId);
    return e;
}

}  // namespace engine
