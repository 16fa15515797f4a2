/*
 * Turns one event into a one-line JSON object by appending pieces of text in a fixed key order.
 * FormatLine writes the frame, then picks the keys by the event's kind. Texts that come from the
 * event pass through Quote and floats through Number, while the status and flow words are fixed
 * plain ASCII and are put between quotes directly.
 */
#include "platform/services/AnalyticsJson.h"

#include "platform/data/JsonWriter.h"

namespace engine {

const char* AnalyticsJson::StatusText(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached only by a value outside the enumerators, which a cast can produce; it reads as a
    // start.
    return "start";
}

const char* AnalyticsJson::FlowText(ResourceFlow flow) {
    return flow == ResourceFlow::Sink ? "sink" : "source";
}

std::string AnalyticsJson::Quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Bytes from 0x80 up belong to multi-byte UTF-8, so a whole sequence is copied at once
        // instead of being escaped byte by byte.
        if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(text, i);
            if (length == 0) {
                // The UTF-8 bytes of U+FFFD. Only one byte is skipped, so a valid character right
                // after a bad byte survives: 'a', 0xFF, 'b' becomes 'a', U+FFFD, 'b'.
                out += "\xEF\xBF\xBD";
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        AppendJsonStringByte(out, text[i], JsonHexCase::Lower);
        ++i;
    }
    out += '"';
    return out;
}

std::string AnalyticsJson::Number(float value) {
    return JsonWriter::FormatFloat(value);
}

std::string AnalyticsJson::FormatLine(long long frame, const AnalyticsEvent& event) {
    std::string line = "{\"frame\":" + std::to_string(frame);
    switch (event.kind) {
        case AnalyticsEvent::Kind::Design:
            line += ",\"kind\":\"design\",\"name\":" + Quote(event.name);
            // An absent value leaves the key out altogether, which keeps it distinct from a value
            // of 0.
            if (event.value) {
                line += ",\"value\":" + Number(*event.value);
            }
            break;
        case AnalyticsEvent::Kind::Progression:
            line += ",\"kind\":\"progression\",\"status\":\"";
            line += StatusText(event.status);
            line += "\",\"level1\":" + Quote(event.level1) + ",\"level2\":" + Quote(event.level2);
            break;
        case AnalyticsEvent::Kind::Resource:
            line += ",\"kind\":\"resource\",\"flow\":\"";
            line += FlowText(event.flow);
            line += "\",\"currency\":" + Quote(event.currency) +
                    ",\"amount\":" + Number(event.amount) +
                    ",\"itemType\":" + Quote(event.itemType) + ",\"itemId\":" + Quote(event.itemId);
            break;
    }
    line += '}';
    return line;
}

}  // namespace engine
