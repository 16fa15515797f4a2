/*
 * Turns JSON text into a JsonValue tree by recursive descent, with a single cursor, m_Pos, shared
 * by the readers. Document skips leading space, lets Value choose a reader by the first character,
 * and refuses anything left over; objects and arrays call Value again one level deeper. A reader
 * starts with the cursor on its first character and leaves it just past its last. The first fault
 * throws a JsonParseError whose line and column are worked out from a byte offset, so no partial
 * tree reaches the caller.
 */
#include "platform/data/Json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

namespace engine {

namespace {

class Parser {
public:
    Parser(std::string_view text, std::string_view name) : m_Text(text), m_Name(name) {}

    JsonValue Document() {
        // Skips a UTF-8 byte order mark; substr on a shorter text simply yields less, so no length
        // check is needed.
        if (m_Text.substr(0, 3) == "\xEF\xBB\xBF") {
            m_Pos = 3;
        }
        SkipSpace();
        if (AtEnd()) {
            Fail("empty input, expected a value");
        }
        JsonValue v = Value(0);
        SkipSpace();
        if (!AtEnd()) {
            Fail("unexpected characters after the value");
        }
        return v;
    }

private:
    bool AtEnd() const { return m_Pos >= m_Text.size(); }
    // Gives NUL at the end, which matches no JSON token, so callers can compare without a bounds
    // check. A real NUL byte looks the same, which is why Describe and Value also ask AtEnd.
    char Peek() const { return AtEnd() ? '\0' : m_Text[m_Pos]; }

    [[noreturn]] void FailAt(std::size_t pos, const std::string& problem) const {
        int line = 1;
        int column = 1;
        for (std::size_t i = 0; i < pos && i < m_Text.size(); ++i) {
            const auto c = static_cast<unsigned char>(m_Text[i]);
            if (c == '\n') {
                ++line;
                column = 1;
            } else if ((c & 0xC0) != 0x80) {  // count characters, not UTF-8 bytes
                ++column;
            }
        }
        throw JsonParseError(std::string(m_Name), line, column, problem);
    }
    [[noreturn]] void Fail(const std::string& problem) const { FailAt(m_Pos, problem); }

    void SkipSpace() {
        while (!AtEnd()) {
            const char c = m_Text[m_Pos];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
                return;
            }
            ++m_Pos;
        }
    }

    std::string Describe(char c) const {
        if (c == '\0' && AtEnd()) {
            return "the end of the input";
        }
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "0x%02X", u);
            return std::string("byte ") + buf;
        }
        return std::string("'") + c + "'";
    }

    JsonValue Value(int depth) {
        // depth counts the containers around this value, 0 at the top. The limit bounds the
        // recursion through ObjectValue and ArrayValue, so deeply nested input ends in an error
        // and not in a stack overflow.
        if (depth >= Json::kMaxDepth) {
            Fail("nesting deeper than " + std::to_string(Json::kMaxDepth) + " levels");
        }
        const char c = Peek();
        switch (c) {
            case '{':
                return ObjectValue(depth);
            case '[':
                return ArrayValue(depth);
            case '"':
                return JsonValue::MakeString(StringText());
            case 't':
                Literal("true");
                return JsonValue::MakeBool(true);
            case 'f':
                Literal("false");
                return JsonValue::MakeBool(false);
            case 'n':
                Literal("null");
                return JsonValue{};
            default:
                if (c == '-' || (c >= '0' && c <= '9')) {
                    return Number();
                }
                if (AtEnd()) {
                    Fail("unexpected end of input, expected a value");
                }
                Fail("expected a value, found " + Describe(c));
        }
    }

    // Does not look past the word: in truex the x is left for the caller, which refuses it where
    // it wants a comma, a bracket or the end.
    void Literal(std::string_view word) {
        if (m_Text.substr(m_Pos, word.size()) != word) {
            Fail("invalid literal, expected '" + std::string(word) + "'");
        }
        m_Pos += word.size();
    }

    JsonValue ObjectValue(int depth) {
        ++m_Pos;  // {
        JsonValue obj = JsonValue::MakeObject();
        SkipSpace();
        // The empty object is settled here because the loop demands a key each time round; that is
        // also what refuses a trailing comma.
        if (Peek() == '}') {
            ++m_Pos;
            return obj;
        }
        for (;;) {
            SkipSpace();
            if (Peek() != '"') {
                Fail("expected a string key, found " + Describe(Peek()));
            }
            const std::size_t keyPos = m_Pos;
            std::string key = StringText();
            if (obj.Find(key)) {
                FailAt(keyPos, "duplicate key \"" + key + "\"");
            }
            SkipSpace();
            if (Peek() != ':') {
                Fail("expected ':' after the key, found " + Describe(Peek()));
            }
            ++m_Pos;
            SkipSpace();
            JsonValue v = Value(depth + 1);
            obj.Set(std::move(key), std::move(v));
            SkipSpace();
            const char c = Peek();
            if (c == ',') {
                ++m_Pos;
                continue;
            }
            if (c == '}') {
                ++m_Pos;
                return obj;
            }
            Fail("expected ',' or '}', found " + Describe(c));
        }
    }

    JsonValue ArrayValue(int depth) {
        ++m_Pos;  // [
        JsonValue arr = JsonValue::MakeArray();
        SkipSpace();
        if (Peek() == ']') {
            ++m_Pos;
            return arr;
        }
        for (;;) {
            SkipSpace();
            arr.Push(Value(depth + 1));
            SkipSpace();
            const char c = Peek();
            if (c == ',') {
                ++m_Pos;
                continue;
            }
            if (c == ']') {
                ++m_Pos;
                return arr;
            }
            Fail("expected ',' or ']', found " + Describe(c));
        }
    }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // Walks the JSON number grammar by hand first, so the conversion functions only see a literal
    // already known to be well formed. A fraction or exponent clears integral, even for 3.0.
    JsonValue Number() {
        const std::size_t start = m_Pos;
        bool integral = true;
        if (Peek() == '-') {
            ++m_Pos;
        }
        // A leading 0 must stand alone before the fraction or exponent: 0, -0 and 0.5 pass, 01
        // does not.
        if (Peek() == '0') {
            ++m_Pos;
            if (IsDigit(Peek())) {
                Fail("invalid number: leading zero");
            }
        } else if (IsDigit(Peek())) {
            while (IsDigit(Peek())) {
                ++m_Pos;
            }
        } else {
            Fail("invalid number: expected a digit");
        }
        if (Peek() == '.') {
            integral = false;
            ++m_Pos;
            if (!IsDigit(Peek())) {
                Fail("invalid number: expected a digit after '.'");
            }
            while (IsDigit(Peek())) {
                ++m_Pos;
            }
        }
        if (Peek() == 'e' || Peek() == 'E') {
            integral = false;
            ++m_Pos;
            if (Peek() == '+' || Peek() == '-') {
                ++m_Pos;
            }
            if (!IsDigit(Peek())) {
                Fail("invalid number: expected a digit in the exponent");
            }
            while (IsDigit(Peek())) {
                ++m_Pos;
            }
        }
        const std::string_view literal = m_Text.substr(start, m_Pos - start);
        // Keeps whole numbers exact: 9223372036854775807 is stored as an integer, one more
        // overflows from_chars and goes on to the double below.
        if (integral) {
            std::int64_t i = 0;
            const auto r = std::from_chars(literal.data(), literal.data() + literal.size(), i);
            if (r.ec == std::errc{} && r.ptr == literal.data() + literal.size()) {
                return JsonValue::MakeInteger(i);
            }
            // Too big for 64 bits: still a number, without the exact integer.
        }
        const double d = ToDouble(literal);
        // Reported at the literal's first character, as the cursor is already past it; 1e400 ends
        // here.
        if (!std::isfinite(d)) {
            FailAt(start, "number out of range");
        }
        return JsonValue::MakeNumber(d);
    }

    // Roughly log10 of a valid number literal's size; only its sign is used, to tell
    // overflow (hundreds) from underflow (minus hundreds).
    static long DecimalMagnitude(std::string_view literal) {
        // Expects a non-empty literal. 12.5e400 gives 2 + 400 = 402; 0.001e-400 gives -2 - 400 =
        // -402.
        std::size_t i = literal[0] == '-' ? 1 : 0;
        long magnitude = 0;
        bool seenNonZero = false;
        long intDigits = 0;
        for (; i < literal.size() && IsDigit(literal[i]); ++i) {
            seenNonZero = seenNonZero || literal[i] != '0';
            if (seenNonZero) {
                ++intDigits;
            }
        }
        magnitude = intDigits;
        if (i < literal.size() && literal[i] == '.') {
            ++i;
            long zeros = 0;
            for (; i < literal.size() && IsDigit(literal[i]); ++i) {
                if (!seenNonZero && literal[i] == '0') {
                    ++zeros;
                } else {
                    seenNonZero = true;
                }
            }
            // Only when the integer part is zero do the zeros after the point matter: 0.001 has
            // two, giving -2.
            if (intDigits == 0) {
                magnitude = -zeros;
            }
        }
        if (i < literal.size() && (literal[i] == 'e' || literal[i] == 'E')) {
            ++i;
            const bool negative = i < literal.size() && literal[i] == '-';
            if (i < literal.size() && (literal[i] == '-' || literal[i] == '+')) {
                ++i;
            }
            long exponent = 0;
            for (; i < literal.size() && IsDigit(literal[i]); ++i) {
                // Stops taking digits once the exponent reaches 100000000, so it stays below
                // 1000000000 and fits a 32-bit long.
                exponent = exponent < 100000000 ? exponent * 10 + (literal[i] - '0') : exponent;
            }
            magnitude += negative ? -exponent : exponent;
        }
        return magnitude;
    }

    static double ToDouble(std::string_view literal) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
        double d = 0.0;
        const auto r = std::from_chars(literal.data(), literal.data() + literal.size(), d);
        // from_chars uses this one error for both too large and too small and leaves d untouched,
        // so the magnitude decides: 1e400 gives 401 and infinity, 1e-400 gives -399 and 0. The
        // infinity's sign does not matter, since Number refuses either.
        if (r.ec == std::errc::result_out_of_range) {
            // Underflow goes to zero; overflow is refused by the caller.
            return DecimalMagnitude(literal) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        }
        return d;
#else
        // Locale-proof fallback for standard libraries without floating from_chars.
        std::istringstream in{std::string(literal)};
        // The stream would otherwise take the global locale, where the decimal point may be a
        // comma and 1.5 would stop at 1.
        in.imbue(std::locale::classic());
        double d = 0.0;
        in >> d;
        return in.fail() ? std::numeric_limits<double>::infinity() : d;
#endif
    }

    // Reads the four digits after the u, each shifting the value by 4 bits: 00e9 gives 0xE9. The
    // cursor moves only once all four are good, so a failure points at the first of them.
    unsigned Hex4() {
        if (m_Pos + 4 > m_Text.size()) {
            Fail("invalid \\u escape: expected four hex digits");
        }
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_Text[m_Pos + static_cast<std::size_t>(i)];
            v <<= 4;
            if (c >= '0' && c <= '9') {
                v |= static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                v |= static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                v |= static_cast<unsigned>(c - 'A' + 10);
            } else {
                Fail("invalid \\u escape: expected four hex digits");
            }
        }
        m_Pos += 4;
        return v;
    }

    // cp must be a valid code point, at most 0x10FFFF and no surrogate, which StringText sees to.
    // 0xE9 takes the two-byte branch: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
    static void AppendUtf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Length of the valid UTF-8 sequence at m_Pos, or 0.
    std::size_t Utf8Length() const {
        // Yields 0 past the end, which is no continuation byte, so a sequence cut off by the end
        // of the text counts as invalid.
        const auto at = [&](std::size_t i) {
            return m_Pos + i < m_Text.size() ? static_cast<unsigned char>(m_Text[m_Pos + i]) : 0u;
        };
        const unsigned c = at(0);
        const auto cont = [&](std::size_t i) { return (at(i) & 0xC0u) == 0x80u; };
        if (c >= 0xC2 && c <= 0xDF) {
            return cont(1) ? 2 : 0;
        }
        if (c >= 0xE0 && c <= 0xEF) {
            const unsigned c1 = at(1);
            if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0)) {
                return 0;  // overlong, or a surrogate
            }
            return cont(1) && cont(2) ? 3 : 0;
        }
        if (c >= 0xF0 && c <= 0xF4) {
            const unsigned c1 = at(1);
            // The first case is overlong, the second lies above 0x10FFFF, the last code point.
            if ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 >= 0x90)) {
                return 0;
            }
            return cont(1) && cont(2) && cont(3) ? 4 : 0;
        }
        return 0;
    }

    std::string StringText() {
        // An unterminated string is reported at its opening quote, since the end of the text would
        // say little about where it began.
        const std::size_t open = m_Pos;
        ++m_Pos;  // "
        std::string out;
        for (;;) {
            if (AtEnd()) {
                FailAt(open, "unterminated string");
            }
            const auto c = static_cast<unsigned char>(m_Text[m_Pos]);
            if (c == '"') {
                ++m_Pos;
                return out;
            }
            if (c < 0x20) {
                Fail("control character in a string (write it as an escape)");
            }
            if (c == '\\') {
                ++m_Pos;
                const char e = Peek();
                ++m_Pos;
                switch (e) {
                    case '"':
                        out += '"';
                        break;
                    case '\\':
                        out += '\\';
                        break;
                    case '/':
                        out += '/';
                        break;
                    case 'b':
                        out += '\b';
                        break;
                    case 'f':
                        out += '\f';
                        break;
                    case 'n':
                        out += '\n';
                        break;
                    case 'r':
                        out += '\r';
                        break;
                    case 't':
                        out += '\t';
                        break;
                    case 'u': {
                        // The cursor is past the u, so two back is the backslash, where surrogate
                        // errors are reported.
                        const std::size_t escape = m_Pos - 2;
                        unsigned cp = Hex4();
                        if (cp >= 0xD800 && cp <= 0xDBFF) {
                            // Hex4 has left m_Pos at most at the end, so substr cannot throw; a
                            // short rest simply differs from the expected pair.
                            if (m_Text.substr(m_Pos, 2) != "\\u") {
                                FailAt(escape, "invalid \\u escape: lone surrogate");
                            }
                            m_Pos += 2;
                            const unsigned low = Hex4();
                            if (low < 0xDC00 || low > 0xDFFF) {
                                FailAt(escape, "invalid \\u escape: lone surrogate");
                            }
                            // Joins the two halves, ten bits each: D83D and DE00 give 0x10000 +
                            // 0xF400 + 0x200 = 0x1F600.
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                            FailAt(escape, "invalid \\u escape: lone surrogate");
                        }
                        AppendUtf8(out, cp);
                        break;
                    }
                    default:
                        // Goes back to the backslash so that the error points there.
                        m_Pos -= 2;
                        Fail("invalid escape in a string");
                }
                continue;
            }
            if (c < 0x80) {
                out += static_cast<char>(c);
                ++m_Pos;
                continue;
            }
            // Bytes from 0x80 up are checked as a whole sequence and copied unchanged, so out
            // always holds valid UTF-8.
            const std::size_t n = Utf8Length();
            if (n == 0) {
                Fail("invalid UTF-8 in a string");
            }
            out.append(m_Text.substr(m_Pos, n));
            m_Pos += n;
        }
    }

    std::string_view m_Text;
    std::string_view m_Name;
    std::size_t m_Pos = 0;
};

}  // namespace

// An empty name is shown as (json) in errors. The parser's views need to last only for this call.
JsonValue Json::Parse(std::string_view text, std::string_view sourceName) {
    return Parser(text, sourceName.empty() ? std::string_view("(json)") : sourceName).Document();
}

}  // namespace engine
