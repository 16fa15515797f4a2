/*
 * Keeps typed values in a map in memory. Reads go through Find, which checks both the key and the
 * stored kind, and writes go through Set, which replaces the entry and takes a new revision.
 * Readers that cache values rely on that revision, so any new way to change the map must renew it
 * as well.
 */
#include "platform/store/MemoryStore.h"

namespace engine {
namespace {

// Gives null both for an absent key and for another kind, so no number is converted: a key set
// with SetInt reads as the fallback through GetFloat.
template <typename T, typename Map>
const T* Find(const Map& values, const std::string& key) {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

std::int32_t MemoryStore::GetInt(const std::string& key, std::int32_t fallback) const {
    const auto* v = Find<std::int32_t>(m_Values, key);
    return v ? *v : fallback;
}

float MemoryStore::GetFloat(const std::string& key, float fallback) const {
    const auto* v = Find<float>(m_Values, key);
    return v ? *v : fallback;
}

std::string MemoryStore::GetString(const std::string& key, const std::string& fallback) const {
    const auto* v = Find<std::string>(m_Values, key);
    return v ? *v : fallback;
}

void MemoryStore::SetInt(const std::string& key, std::int32_t value) {
    Set(key, value);
}

void MemoryStore::SetFloat(const std::string& key, float value) {
    Set(key, value);
}

void MemoryStore::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

void MemoryStore::Set(const std::string& key, StoredValue value) {
    m_Values.insert_or_assign(key, std::move(value));
    // Renewed even when the same value is written again.
    m_Revision = FreshRevision();
}

bool MemoryStore::HasKey(const std::string& key) const {
    return m_Values.contains(key);
}

void MemoryStore::DeleteKey(const std::string& key) {
    const auto it = m_Values.find(key);
    // Deleting an absent key leaves the revision alone, so cached reads remain valid.
    if (it != m_Values.end()) {
        m_Values.erase(it);
        m_Revision = FreshRevision();
    }
}

std::vector<StoredEntry> MemoryStore::Entries() const {
    std::vector<StoredEntry> entries;
    entries.reserve(m_Values.size());
    for (const auto& [key, value] : m_Values) {
        entries.push_back(StoredEntry{key, value});
    }
    return entries;
}

}  // namespace engine
