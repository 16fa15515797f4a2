/*
 * Writes each analytics event to the browser console as a line of text. The public methods build
 * an AnalyticsEvent, and Send formats it with the frame number and passes it to WebBridge::Debug.
 */
#include "platform/web/ConsoleAnalytics.h"

#include "platform/services/AnalyticsEvent.h"
#include "platform/services/AnalyticsJson.h"
#include "platform/web/WebBridge.h"

namespace engine {
namespace {

void Send(long long frame, const AnalyticsEvent& e) {
    WebBridge::Debug("analytics " + AnalyticsJson::FormatLine(frame, e));
}

}  // namespace

void ConsoleAnalytics::Initialize() {
    WebBridge::Debug("analytics ready");
}

void ConsoleAnalytics::DesignEvent(const std::string& name, std::optional<float> value) {
    // The frame source is called anew for each event, so it must be callable whenever an event is
    // sent.
    Send(m_Frame(), AnalyticsEvent::Design(name, value));
}

void ConsoleAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& level1,
                                        const std::string& level2) {
    Send(m_Frame(), AnalyticsEvent::Progression(status, level1, level2));
}

void ConsoleAnalytics::ResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                                     const std::string& itemType, const std::string& itemId) {
    Send(m_Frame(), AnalyticsEvent::Resource(flow, currency, amount, itemType, itemId));
}

}  // namespace engine
