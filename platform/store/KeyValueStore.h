#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// One stored value: a 32-bit integer, a 32-bit float or a text.
using StoredValue = std::variant<std::int32_t, float, std::string>;

struct StoredEntry {
    std::string key;
    StoredValue value;
};

/// The persistent key-value store the game remembers everything in.
/// Reading a key as another kind than it holds gives the fallback; writing a key
/// replaces its value and its kind. Used from the main thread only.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual std::int32_t GetInt(const std::string& key, std::int32_t fallback = 0) const = 0;
    virtual float GetFloat(const std::string& key, float fallback = 0.0f) const = 0;
    virtual std::string GetString(const std::string& key,
                                  const std::string& fallback = {}) const = 0;

    virtual void SetInt(const std::string& key, std::int32_t value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;

    /// True when the key holds a value of any kind.
    virtual bool HasKey(const std::string& key) const = 0;
    /// Removes the key; nothing happens when it is absent.
    virtual void DeleteKey(const std::string& key) = 0;

    /// Persists every completed write now (durable on disk where there is a disk).
    /// Backends with a disk keep completed writes across a crash of the process
    /// even without it; Flush also covers a crash of the machine.
    virtual void Flush() = 0;

    /// Every key with its value, sorted by key (for snapshots and tools).
    virtual std::vector<StoredEntry> Entries() const = 0;

    /// Changes with every write or delete, and no two stores ever share one: a reader
    /// may keep a value it read for as long as the store and its revision stay the same.
    virtual std::uint64_t Revision() const = 0;

protected:
    /// A revision no store has had yet.
    static std::uint64_t FreshRevision() {
        static std::atomic<std::uint64_t> last{0};
        return last.fetch_add(1, std::memory_order_relaxed) + 1;
    }
};

}  // namespace engine
