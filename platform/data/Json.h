#pragma once

// The data layer in one include: the JSON reader and writer, and typed field reading.
#include "platform/data/DataError.h"
#include "platform/data/DataFile.h"
#include "platform/data/DataNode.h"
#include "platform/data/JsonValue.h"
#include "platform/data/JsonWriter.h"

#include <string_view>

namespace engine {

/// Strict JSON (RFC 8259) text to a value tree. A UTF-8 byte order mark is skipped;
/// duplicate keys, invalid UTF-8, nesting deeper than kMaxDepth and anything after the
/// value are refused.
class Json {
public:
    static constexpr int kMaxDepth = 256;

    /// Throws JsonParseError naming sourceName, the line and the column of the fault.
    static JsonValue Parse(std::string_view text, std::string_view sourceName = {});
};

}  // namespace engine
