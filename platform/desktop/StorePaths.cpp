/*
 * Derives the paths of the profile files from environment values and the store's path. It only
 * composes text and never touches the disk, so the folders it names may not exist yet.
 */
#include "platform/desktop/StorePaths.h"

#include "platform/services/UtcTime.h"

#include <cstdlib>
#include <filesystem>

namespace engine {

std::string StorePaths::DefaultStorePath(const std::string& profile) {
    return DefaultStorePathFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), profile);
}

std::string StorePaths::DefaultStorePathFor(const char* xdgDataHome, const char* home,
                                            const std::string& profile) {
    std::filesystem::path base;
    // An empty or relative value fails this test and falls through to HOME.
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
        base = xdgDataHome;
    } else if (home != nullptr && home[0] != '\0') {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = ".";
    }
    return (base / "dashfall" / ("profile-" + profile + ".db")).string();
}

std::string StorePaths::AnalyticsPathFor(const std::string& storePath) {
    if (storePath.empty() || IsInMemory(storePath)) {
        return {};
    }
    // Stores in one folder share this file whatever their profile; a bare file name has no parent
    // and gives plain analytics.jsonl.
    return (std::filesystem::path(storePath).parent_path() / "analytics.jsonl").string();
}

std::string StorePaths::LockPathFor(const std::string& storePath) {
    return storePath + ".lock";
}

std::string StorePaths::CorruptPathFor(const std::string& storePath, std::int64_t utcTicks) {
    return storePath + ".corrupt-" + UtcTime::FormatCompact(utcTicks);
}

}  // namespace engine
