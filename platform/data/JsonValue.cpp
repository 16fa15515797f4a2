/*
 * Builds, looks up and compares the nodes of a JSON tree. A node has storage for each kind of
 * value, and m_Type says which part counts: the Make functions set the tag and its payload
 * together, while Size and the comparison pick the payload by the tag. Object members sit in a
 * vector, so written order is kept and a lookup walks it from the front.
 */
#include "platform/data/JsonValue.h"

namespace engine {

JsonValue JsonValue::MakeBool(bool b) {
    JsonValue v;
    v.m_Type = JsonType::Bool;
    v.m_Bool = b;
    return v;
}

JsonValue JsonValue::MakeNumber(double d) {
    JsonValue v;
    v.m_Type = JsonType::Number;
    v.m_Number = d;
    return v;
}

JsonValue JsonValue::MakeInteger(std::int64_t i) {
    JsonValue v;
    v.m_Type = JsonType::Number;
    // Both forms are stored so AsNumber works on integers too. The double may round beyond 2^53;
    // m_Integer stays exact.
    v.m_Number = static_cast<double>(i);
    v.m_Integer = i;
    v.m_IsInteger = true;
    return v;
}

JsonValue JsonValue::MakeString(std::string s) {
    JsonValue v;
    v.m_Type = JsonType::String;
    v.m_String = std::move(s);
    return v;
}

JsonValue JsonValue::MakeArray() {
    JsonValue v;
    v.m_Type = JsonType::Array;
    return v;
}

JsonValue JsonValue::MakeObject() {
    JsonValue v;
    v.m_Type = JsonType::Object;
    return v;
}

std::size_t JsonValue::Size() const {
    return m_Type == JsonType::Array ? m_Items.size()
                                     : (m_Type == JsonType::Object ? m_Members.size() : 0);
}

const JsonValue* JsonValue::Find(std::string_view key) const {
    for (const JsonMember& m : m_Members) {
        if (m.key == key) {
            return &m.value;
        }
    }
    return nullptr;
}

// The type is neither checked nor changed, so start from MakeArray. The returned reference lasts
// only until the next Push, which may move the items.
JsonValue& JsonValue::Push(JsonValue v) {
    m_Items.push_back(std::move(v));
    return m_Items.back();
}

JsonValue& JsonValue::Set(std::string key, JsonValue v) {
    // Replacing in place keeps keys unique and leaves the member at its old position. The scan
    // makes each Set linear in the member count.
    for (JsonMember& m : m_Members) {
        if (m.key == key) {
            m.value = std::move(v);
            return m.value;
        }
    }
    m_Members.push_back(JsonMember{std::move(key), std::move(v)});
    return m_Members.back().value;
}

const char* JsonValue::KindName(JsonType type) {
    switch (type) {
        case JsonType::Null:
            return "null";
        case JsonType::Bool:
            return "a bool";
        case JsonType::Number:
            return "a number";
        case JsonType::String:
            return "a string";
        case JsonType::Array:
            return "an array";
        case JsonType::Object:
            return "an object";
    }
    return "?";
}

bool operator==(const JsonValue& a, const JsonValue& b) {
    if (a.m_Type != b.m_Type) {
        return false;
    }
    switch (a.m_Type) {
        case JsonType::Null:
            return true;
        case JsonType::Bool:
            return a.m_Bool == b.m_Bool;
        case JsonType::Number:
            // Two integers compare exactly: 9007199254740992 and 9007199254740993 differ here,
            // though they round to the same double. Mixed forms compare as doubles, so
            // MakeInteger(3) equals MakeNumber(3.0).
            return a.m_IsInteger && b.m_IsInteger ? a.m_Integer == b.m_Integer
                                                  : a.m_Number == b.m_Number;
        case JsonType::String:
            return a.m_String == b.m_String;
        case JsonType::Array:
            return a.m_Items == b.m_Items;
        case JsonType::Object:
            if (a.m_Members.size() != b.m_Members.size()) {
                return false;
            }
            // Members are compared by position, so the same keys and values in another order count
            // as unequal.
            for (std::size_t i = 0; i < a.m_Members.size(); ++i) {
                if (a.m_Members[i].key != b.m_Members[i].key ||
                    a.m_Members[i].value != b.m_Members[i].value) {
                    return false;
                }
            }
            return true;
    }
    return false;
}

}  // namespace engine
