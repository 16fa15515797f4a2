#pragma once

#include "platform/services/AnalyticsEvent.h"

#include <string>
#include <string_view>

namespace engine {

/// The one-line JSON form of analytics events, as the event logs and tests read them:
///   {"frame":12,"kind":"design","name":"main_menu:start"}
///   {"frame":40,"kind":"progression","status":"fail","level1":"0.1.0","level2":"00003"}
///   {"frame":41,"kind":"resource","flow":"sink","currency":"data","amount":50,
///    "itemType":"upgrade","itemId":"Spark"}
/// Numbers are printed in their shortest exact form (2, 0.5, 1e+20).
class AnalyticsJson {
public:
    /// The line without its line break.
    static std::string FormatLine(long long frame, const AnalyticsEvent& event);

    /// "start", "complete", "fail".
    static const char* StatusText(ProgressionStatus status);
    /// "source", "sink".
    static const char* FlowText(ResourceFlow flow);

    /// A JSON string literal with its quotes. Control characters are escaped and
    /// bytes that are not valid UTF-8 become U+FFFD, so every line stays valid JSON.
    static std::string Quote(std::string_view text);
    /// Shortest text that reads back as the same float; NaN and infinities, which JSON
    /// cannot hold, are written as null.
    static std::string Number(float value);
};

}  // namespace engine
