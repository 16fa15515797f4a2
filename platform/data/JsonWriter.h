#pragma once

#include "platform/data/JsonValue.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// How a \u escape spells its hex digits: "\u001F" or "\u001f".
enum class JsonHexCase { Upper, Lower };

/// Appends one byte as it stands inside a JSON string literal: the quote, the backslash
/// and control characters escaped, every other byte as it is.
void AppendJsonStringByte(std::string& out, char c, JsonHexCase hexCase = JsonHexCase::Upper);

/// Length of the valid UTF-8 sequence starting at text[i], or 0 if it is not one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i);

/// Writes JSON text deterministically: members in the order written, numbers in the
/// shortest form that reads back to the same float or double, no locale. Compact puts
/// nothing between tokens; Pretty puts each element on its own line, indented by two
/// spaces, with "key": value. Numbers that are not finite are written as null.
///   JsonWriter w(JsonWriter::Style::Pretty);
///   w.BeginObject().Key("frame").Int(3).Key("x").Float(1.5f).EndObject();
class JsonWriter {
public:
    enum class Style { Compact, Pretty };

    explicit JsonWriter(Style style = Style::Compact) : m_Style(style) {}

    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    /// The next member's key (inside an object only).
    JsonWriter& Key(std::string_view key);

    JsonWriter& Null();
    JsonWriter& Bool(bool b);
    JsonWriter& Int(std::int64_t i);
    JsonWriter& Float(float f);
    JsonWriter& Double(double d);
    JsonWriter& String(std::string_view s);
    /// A whole value tree.
    JsonWriter& Value(const JsonValue& v);

    /// The text so far.
    const std::string& Text() const { return m_Out; }
    /// One complete value has been written and every container closed.
    bool Complete() const { return m_Stack.empty() && m_Done; }

    static std::string Write(const JsonValue& v, Style style = Style::Compact);
    /// Shortest text that reads back as the same float / double ("0.1", "1e+30").
    static std::string FormatFloat(float f);
    static std::string FormatDouble(double d);
    static void AppendEscaped(std::string& out, std::string_view s);

private:
    struct Level {
        bool object;
        int count;
        bool keyPending;
    };
    void BeforeValue();
    void Open(char c, bool object);
    void Close(char c, bool object);
    void NewLine(std::size_t depth);

    Style m_Style;
    std::string m_Out;
    std::vector<Level> m_Stack;
    bool m_Done = false;
};

}  // namespace engine
