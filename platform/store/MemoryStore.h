#pragma once

#include "platform/store/KeyValueStore.h"

#include <map>

namespace engine {

/// A store that lives in memory only: the stand-in of tests and headless tools, and
/// the read cache of the disk-backed stores.
class MemoryStore : public KeyValueStore {
public:
    std::int32_t GetInt(const std::string& key, std::int32_t fallback = 0) const override;
    float GetFloat(const std::string& key, float fallback = 0.0f) const override;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const override;

    void SetInt(const std::string& key, std::int32_t value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;

    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void Flush() override {}
    std::vector<StoredEntry> Entries() const override;
    std::uint64_t Revision() const override { return m_Revision; }

    /// Writes a value of any kind (used when a backend loads its rows).
    void Set(const std::string& key, StoredValue value);
    /// Removes every key.
    void Clear() {
        m_Values.clear();
        m_Revision = FreshRevision();
    }
    std::size_t Size() const { return m_Values.size(); }

private:
    // std::less<> lets lookups take the caller's string without copying it.
    std::map<std::string, StoredValue, std::less<>> m_Values;
    std::uint64_t m_Revision = FreshRevision();
};

}  // namespace engine
