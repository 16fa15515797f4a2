/*
 * Checks how the store's location and the names beside it are derived. The environment values are
 * passed in as arguments, so the cases run without changing the process environment.
 */
#include "platform/desktop/StorePaths.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(StorePathsTest, DefaultLocationFollowsTheXdgRules) {
    // A data directory that is unset, empty or relative is ignored in favour of the home folder;
    // with neither, the path starts at the current directory.
    const struct {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/data", "/home/p", "/data/dashfall/profile-default.db"},
        {nullptr, "/home/p", "/home/p/.local/share/dashfall/profile-default.db"},
        {"", "/home/p", "/home/p/.local/share/dashfall/profile-default.db"},
        {"relative/dir", "/home/p", "/home/p/.local/share/dashfall/profile-default.db"},
        {nullptr, nullptr, "./dashfall/profile-default.db"},
    };
    for (const auto& c : cases) {
        // Streaming a null char pointer is not allowed, so an unset value gets a label.
        EXPECT_EQ(StorePaths::DefaultStorePathFor(c.xdg, c.home), c.expected)
            << (c.xdg ? c.xdg : "(unset)");
    }
    EXPECT_EQ(StorePaths::DefaultStorePathFor("/d", nullptr, "second"),
              "/d/dashfall/profile-second.db");
}

TEST(StorePathsTest, FilesBesideTheStore) {
    EXPECT_EQ(StorePaths::AnalyticsPathFor("/p/dashfall/profile-default.db"),
              "/p/dashfall/analytics.jsonl");
    // A bare file name gives a bare result, and an in-memory store gives an empty path because it
    // has no folder.
    EXPECT_EQ(StorePaths::AnalyticsPathFor("profile.db"), "analytics.jsonl");
    EXPECT_EQ(StorePaths::AnalyticsPathFor(":memory:"), "");
    EXPECT_EQ(StorePaths::LockPathFor("/p/profile-default.db"), "/p/profile-default.db.lock");
}

}  // namespace
