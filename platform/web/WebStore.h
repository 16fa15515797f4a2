#pragma once

#include "platform/store/KeyValueStore.h"

#include <map>
#include <string>

namespace engine {

/// The key-value store on the browser's localStorage. Every write goes straight through
/// to storage, so it survives a reload and a closed tab without a flush. Keys live under
/// the prefix "dashfall/" with their kind in front of the value ("i7", "f0.5", "sName").
/// A memory-only store (tests of the core's determinism) touches no storage at all.
class WebStore : public KeyValueStore {
public:
    /// Reads every saved key; persistent = false keeps everything in memory only.
    explicit WebStore(bool persistent);

    std::int32_t GetInt(const std::string& key, std::int32_t fallback = 0) const override;
    float GetFloat(const std::string& key, float fallback = 0.0f) const override;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const override;
    void SetInt(const std::string& key, std::int32_t value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void Flush() override;
    std::vector<StoredEntry> Entries() const override;
    std::uint64_t Revision() const override { return m_Revision; }

    /// The stored text of a value ("i7"); nullopt-like empty string never happens.
    static std::string Encode(const StoredValue& value);
    /// Reads a stored text back; false when it is not one this store wrote.
    static bool Decode(const std::string& text, StoredValue& out);

private:
    void Write(const std::string& key, StoredValue value);

    bool m_Persistent;
    std::map<std::string, StoredValue> m_Values;
    std::uint64_t m_Revision = FreshRevision();
};

}  // namespace engine
