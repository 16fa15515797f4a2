#pragma once

#include <cstdint>
#include <string>

namespace engine {

/// Where the desktop build keeps its profile files.
class StorePaths {
public:
    /// The path that keeps nothing: an in-memory store.
    static constexpr const char* kInMemory = ":memory:";

    /// `$XDG_DATA_HOME/dashfall/profile-<profile>.db`, or `~/.local/share/dashfall/...`
    /// when XDG_DATA_HOME is unset or not absolute (as the XDG rules say).
    static std::string DefaultStorePath(const std::string& profile = "default");
    /// The same from given variables (null = unset); a missing HOME falls back to the
    /// current folder.
    static std::string DefaultStorePathFor(const char* xdgDataHome, const char* home,
                                           const std::string& profile = "default");

    static bool IsInMemory(const std::string& storePath) { return storePath == kInMemory; }
    /// `analytics.jsonl` in the store's folder; empty for the in-memory store.
    static std::string AnalyticsPathFor(const std::string& storePath);
    /// The lock file held while a store is open: `<file>.lock`.
    static std::string LockPathFor(const std::string& storePath);
    /// `<file>.corrupt-20261222T184400Z`: where an unreadable store is moved aside.
    static std::string CorruptPathFor(const std::string& storePath, std::int64_t utcTicks);
};

}  // namespace engine
