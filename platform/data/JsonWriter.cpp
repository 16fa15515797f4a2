/*
 * Turns values into JSON text appended to one string. Scalar writers and Open first go through
 * BeforeValue, which uses the stack of open containers to place commas and line breaks and to use
 * up a pending key. Key does the comma and line break for object members, so a member's value
 * follows its key directly. Value walks a tree through these same calls, which gives streamed and
 * tree output one layout.
 */
#include "platform/data/JsonWriter.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>

namespace engine {

namespace {

template <class T>
std::string Shortest(T value, int maxDigits) {
    // JSON has no spelling for infinity or NaN, so this test must come before any formatting.
    if (!std::isfinite(value)) {
        return "null";
    }
    char buf[64];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    (void)maxDigits;
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    // to_chars writes no terminating zero; r.ptr marks where the text ends.
    return std::string(buf, r.ptr);
#else
    // Fewest %g digits that read back the same; the decimal mark is fixed to '.'.
    for (int digits = 1; digits <= maxDigits; ++digits) {
        // snprintf follows the C locale, which may use a comma as the decimal mark; the loop below
        // turns it into a point before the text is read back.
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
        for (char* p = buf; *p; ++p) {
            if (*p == ',') {
                *p = '.';
            }
        }
        std::istringstream in{std::string(buf)};
        in.imbue(std::locale::classic());
        double back = 0.0;
        in >> back;
        // Comparing as T lets a float stop early: 0.1f gives "0.1" at one digit, which reads back
        // as the same float even though the double 0.1 differs from the widened value.
        if (static_cast<T>(back) == value) {
            break;
        }
    }
    return buf;
#endif
}

}  // namespace

std::string JsonWriter::FormatFloat(float f) {
    // Nine significant digits are enough to tell any two floats apart, and 17 do the same for
    // doubles, so the digit search ends with an exact match at the latest there.
    return Shortest(f, 9);
}
std::string JsonWriter::FormatDouble(double d) {
    return Shortest(d, 17);
}

void AppendJsonStringByte(std::string& out, char ch, JsonHexCase hexCase) {
    // Where char is signed, a byte such as 0xC3 would be negative and pass the control character
    // test below; as unsigned it is 195 and is copied unchanged.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf,
                              hexCase == JsonHexCase::Upper ? "\\u%04X" : "\\u%04x", c);
                out += buf;
            } else {
                out += ch;
            }
    }
}

// Length of the valid UTF-8 sequence starting at text[i], or 0 if it is not one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned int min = 0;
    unsigned int code = 0;
    // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 only code points past
    // U+10FFFF. ASCII bytes match no range either and give 0, which is why AppendEscaped handles
    // them before calling.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // The length is checked before any continuation byte is read, so a sequence cut off at the end
    // of the text gives 0.
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits. E2 82 AC starts with code 0x2, becomes 0x82, then
        // 0x20AC; that is at least 0x800, so the length is 3.
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not valid UTF-8.
    if (code < min || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
        return 0;
    }
    return length;
}

void JsonWriter::AppendEscaped(std::string& out, std::string_view s) {
    out += '"';
    for (std::size_t i = 0; i < s.size();) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            AppendJsonStringByte(out, s[i++]);
            continue;
        }
        // A reader refuses the whole text over one bad byte; write U+FFFD in its place.
        const std::size_t length = Utf8SequenceLength(s, i);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            // Skipping just one byte lets the next valid character be found again. A cut-off E2 82
            // therefore becomes two replacement characters, and an ASCII byte after it survives.
            ++i;
        } else {
            out.append(s.substr(i, length));
            i += length;
        }
    }
    out += '"';
}

void JsonWriter::NewLine(std::size_t depth) {
    if (m_Style == Style::Pretty) {
        m_Out += '\n';
        m_Out.append(depth * 2, ' ');
    }
}

void JsonWriter::BeforeValue() {
    if (m_Stack.empty()) {
        assert(!m_Done && "a JSON text holds one value");
        // Set when the outermost value starts, not when it ends; Complete therefore also needs an
        // empty stack.
        m_Done = true;
        return;
    }
    Level& top = m_Stack.back();
    // In an object, Key has already written the comma, the line break and the colon, so here the
    // value only clears the pending mark.
    if (top.object) {
        assert(top.keyPending && "a member value needs its Key first");
        top.keyPending = false;
        return;
    }
    // Counting happens before the text is added: the first array element sees 0 and gets no comma,
    // later ones do.
    if (top.count++ > 0) {
        m_Out += ',';
    }
    NewLine(m_Stack.size());
}

JsonWriter& JsonWriter::Key(std::string_view key) {
    assert(!m_Stack.empty() && m_Stack.back().object && !m_Stack.back().keyPending &&
           "Key belongs inside an object, once per member");
    // With asserts compiled out, a key outside an object is dropped without touching the text.
    if (m_Stack.empty() || !m_Stack.back().object) {
        return *this;
    }
    Level& top = m_Stack.back();
    if (top.count++ > 0) {
        m_Out += ',';
    }
    NewLine(m_Stack.size());
    AppendEscaped(m_Out, key);
    m_Out += m_Style == Style::Pretty ? ": " : ":";
    top.keyPending = true;
    return *this;
}

void JsonWriter::Open(char c, bool object) {
    // This must run before the push: the comma and indentation belong to the parent container, not
    // to the one being opened.
    BeforeValue();
    m_Out += c;
    m_Stack.push_back(Level{object, 0, false});
}

void JsonWriter::Close(char c, bool object) {
    assert(!m_Stack.empty() && m_Stack.back().object == object && !m_Stack.back().keyPending &&
           "closing a container that is not open");
    // With asserts compiled out, a close that doesn't match the innermost container is ignored and
    // the stack stays as it was.
    if (m_Stack.empty() || m_Stack.back().object != object) {
        return;
    }
    // Read before the pop, which discards the level. Empty containers skip the line break and stay
    // "[]" or "{}" in Pretty too.
    const bool hadElements = m_Stack.back().count > 0;
    m_Stack.pop_back();
    if (hadElements) {
        // After the pop the stack size is the parent's depth, so the closing bracket lines up with
        // the line that opened it: [1,2] ends with "]" at column one, its elements indented by
        // two.
        NewLine(m_Stack.size());
    }
    m_Out += c;
}

JsonWriter& JsonWriter::BeginObject() {
    Open('{', true);
    return *this;
}
JsonWriter& JsonWriter::EndObject() {
    Close('}', true);
    return *this;
}
JsonWriter& JsonWriter::BeginArray() {
    Open('[', false);
    return *this;
}
JsonWriter& JsonWriter::EndArray() {
    Close(']', false);
    return *this;
}

JsonWriter& JsonWriter::Null() {
    BeforeValue();
    m_Out += "null";
    return *this;
}

JsonWriter& JsonWriter::Bool(bool b) {
    BeforeValue();
    m_Out += b ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Int(std::int64_t i) {
    BeforeValue();
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion always fits.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, i);
    m_Out.append(buf, r.ptr);
    return *this;
}

JsonWriter& JsonWriter::Float(float f) {
    BeforeValue();
    m_Out += FormatFloat(f);
    return *this;
}

JsonWriter& JsonWriter::Double(double d) {
    BeforeValue();
    m_Out += FormatDouble(d);
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view s) {
    BeforeValue();
    AppendEscaped(m_Out, s);
    return *this;
}

JsonWriter& JsonWriter::Value(const JsonValue& v) {
    switch (v.Type()) {
        case JsonType::Null:
            return Null();
        case JsonType::Bool:
            return Bool(v.AsBool());
        case JsonType::Number:
            // Integers go through Int to keep all 64 bits; by way of a double, 9007199254740993
            // would be written as 9007199254740992.
            return v.IsInteger() ? Int(v.AsInteger()) : Double(v.AsNumber());
        case JsonType::String:
            return String(v.AsString());
        case JsonType::Array:
            BeginArray();
            for (const JsonValue& item : v.Items()) {
                // Recursion goes as deep as the tree is nested, so stack use grows with the depth
                // of the value.
                Value(item);
            }
            return EndArray();
        case JsonType::Object:
            BeginObject();
            for (const JsonMember& m : v.Members()) {
                Key(m.key);
                Value(m.value);
            }
            return EndObject();
    }
    return *this;
}

std::string JsonWriter::Write(const JsonValue& v, Style style) {
    JsonWriter w(style);
    w.Value(v);
    return w.Text();
}

}  // namespace engine
