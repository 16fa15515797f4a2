#include "platform/services/AnalyticsJson.h"

#include "platform/data/JsonWriter.h"

namespace engine {
namespace {

// Length of the valid UTF-8 sequence starting at text[i], or 0 if it is not one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned int min = 0;
    unsigned int code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not valid UTF-8.
    if (code < min || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
        return 0;
    }
    return length;
}

}  // namespace

const char* AnalyticsJson::StatusText(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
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
        if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(text, i);
            if (length == 0) {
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
