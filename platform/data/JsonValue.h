#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class JsonType { Null, Bool, Number, String, Array, Object };

struct JsonMember;

/// A parsed JSON value. Objects keep their keys in the order written. Numbers keep
/// their exact integer when written as one (no fraction or exponent) and it fits in
/// 64 bits.
class JsonValue {
public:
    JsonValue() = default;  ///< null

    static JsonValue MakeBool(bool b);
    static JsonValue MakeNumber(double d);
    static JsonValue MakeInteger(std::int64_t i);
    static JsonValue MakeString(std::string s);
    static JsonValue MakeArray();
    static JsonValue MakeObject();

    JsonType Type() const { return m_Type; }
    bool IsNull() const { return m_Type == JsonType::Null; }
    bool IsBool() const { return m_Type == JsonType::Bool; }
    bool IsNumber() const { return m_Type == JsonType::Number; }
    bool IsString() const { return m_Type == JsonType::String; }
    bool IsArray() const { return m_Type == JsonType::Array; }
    bool IsObject() const { return m_Type == JsonType::Object; }
    /// A number written as a whole number that fits in 64 bits.
    bool IsInteger() const { return m_Type == JsonType::Number && m_IsInteger; }

    // Accessors for the matching type (others give false, 0 or empty).
    bool AsBool() const { return m_Bool; }
    double AsNumber() const { return m_Number; }
    std::int64_t AsInteger() const { return m_Integer; }
    const std::string& AsString() const { return m_String; }
    const std::vector<JsonValue>& Items() const { return m_Items; }
    const std::vector<JsonMember>& Members() const { return m_Members; }
    /// Elements of an array, or members of an object.
    std::size_t Size() const;

    /// The member of an object with that key, or null.
    const JsonValue* Find(std::string_view key) const;
    /// Appends to an array.
    JsonValue& Push(JsonValue v);
    /// Sets a member of an object: replaces in place, or appends a new key at the end.
    JsonValue& Set(std::string key, JsonValue v);

    /// "null", "a bool", "a number", "a string", "an array", "an object".
    static const char* KindName(JsonType type);

    friend bool operator==(const JsonValue& a, const JsonValue& b);
    friend bool operator!=(const JsonValue& a, const JsonValue& b) { return !(a == b); }

private:
    JsonType m_Type = JsonType::Null;
    bool m_Bool = false;
    bool m_IsInteger = false;
    double m_Number = 0.0;
    std::int64_t m_Integer = 0;
    std::string m_String;
    std::vector<JsonValue> m_Items;
    std::vector<JsonMember> m_Members;
};

struct JsonMember {
    std::string key;
    JsonValue value;
};

}  // namespace engine
