#pragma once

#include "platform/data/JsonValue.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One value of a loaded data file, with the path that leads to it, so that every
/// refusal names the file and the field: `data/player.json: field "dash.range":
/// expected a number`. Reads of a field refuse a missing field or one of the wrong
/// kind (throwing DataError); the ...Or variants accept a missing field but still
/// refuse a wrong kind. Nodes share the file's tree and stay valid on their own.
class DataNode {
public:
    DataNode() = default;
    DataNode(std::shared_ptr<const void> owner, const JsonValue* value, std::string file,
             std::string path);

    // Fields of an object.
    float Float(std::string_view key) const;
    double Double(std::string_view key) const;
    /// A whole number within 32 bits.
    int Int(std::string_view key) const;
    std::int64_t Int64(std::string_view key) const;
    std::string String(std::string_view key) const;
    bool Bool(std::string_view key) const;
    DataNode Object(std::string_view key) const;
    DataNode Array(std::string_view key) const;
    /// Any kind of value, required.
    DataNode Field(std::string_view key) const;

    bool Has(std::string_view key) const;
    float FloatOr(std::string_view key, float fallback) const;
    double DoubleOr(std::string_view key, double fallback) const;
    int IntOr(std::string_view key, int fallback) const;
    std::string StringOr(std::string_view key, std::string fallback) const;
    bool BoolOr(std::string_view key, bool fallback) const;

    // Fields of an object that must lie in a range; the refusal says which. No tuning
    // value is sane beyond these ceilings, and a count or size past them would make a
    // run crawl or exhaust the memory, so every ranged reader refuses beyond them.
    static constexpr float kMostMagnitude = 1e6f;
    static constexpr int kMostCount = 1000000;
    static constexpr float kMostSeconds = 3600.0f;
    /// Elements an array field may hold.
    static constexpr std::size_t kMostElements = 4096;

    /// Any number but an infinity, at most kMostMagnitude either way.
    float FiniteFloat(std::string_view key) const;
    /// Above 0, at most kMostMagnitude.
    float PositiveFloat(std::string_view key) const;
    /// 0 or more, at most kMostMagnitude.
    float NonNegativeFloat(std::string_view key) const;
    /// From 0 to 1.
    float FractionFloat(std::string_view key) const;
    /// A duration: 0 to kMostSeconds.
    float Seconds(std::string_view key) const;
    /// A duration above 0, at most kMostSeconds.
    float PositiveSeconds(std::string_view key) const;
    /// A whole number from `least` to kMostCount.
    int IntAtLeast(std::string_view key, int least) const;
    /// A whole number from `least` to `most`.
    int IntIn(std::string_view key, int least, int most) const;
    /// A whole number from 0 to kMostCount.
    int Count(std::string_view key) const;
    /// A string that is not empty.
    std::string NonEmptyString(std::string_view key) const;

    /// Keys of an object, in the order written.
    std::vector<std::string> Keys() const;
    /// Refuses any field not in the list (catches misspelt optional fields).
    void ExpectOnly(std::initializer_list<std::string_view> keys) const;

    // Elements of an array.
    std::size_t Size() const;
    DataNode At(std::size_t index) const;

    // This value itself.
    float AsFloat() const;
    double AsDouble() const;
    int AsInt() const;
    std::int64_t AsInt64() const;
    std::string AsString() const;
    bool AsBool() const;
    float AsFiniteFloat() const;
    float AsPositiveFloat() const;
    float AsNonNegativeFloat() const;
    float AsFractionFloat() const;
    int AsIntAtLeast(int least) const;
    int AsIntIn(int least, int most) const;
    float AsSeconds() const;
    float AsPositiveSeconds() const;
    std::string AsNonEmptyString() const;
    /// Refuses anything but an object / an array.
    const DataNode& ExpectObject() const;
    const DataNode& ExpectArray() const;

    bool IsObject() const { return m_Value && m_Value->IsObject(); }
    bool IsArray() const { return m_Value && m_Value->IsArray(); }
    bool IsNumber() const { return m_Value && m_Value->IsNumber(); }
    bool IsString() const { return m_Value && m_Value->IsString(); }
    bool IsBool() const { return m_Value && m_Value->IsBool(); }
    bool IsNull() const { return !m_Value || m_Value->IsNull(); }

    const std::string& FileName() const { return m_File; }
    /// "dash.range", "waves[3].count"; empty at the top of the file.
    const std::string& Path() const { return m_Path; }
    const JsonValue& Value() const;

    /// Throws DataError for this node: `file: field "path": problem`.
    [[noreturn]] void Fail(const std::string& problem) const;

private:
    std::string ChildPath(std::string_view key) const;
    DataNode Child(std::string_view key, const JsonValue* v) const;
    /// The field, or a refusal naming what was expected.
    DataNode Required(std::string_view key, const char* expected) const;
    [[noreturn]] void Expected(const char* what) const;

    std::shared_ptr<const void> m_Owner;  // keeps the file's tree alive
    const JsonValue* m_Value = nullptr;
    std::string m_File;
    std::string m_Path;
};

}  // namespace engine
