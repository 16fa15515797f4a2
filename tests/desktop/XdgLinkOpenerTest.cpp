/*
 * Checks which links are handed to the system's opener and how programs are started. The first
 * test replaces the launcher with a recorder, so no browser opens; the second starts real
 * processes.
 */
#include "platform/desktop/XdgLinkOpener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::XdgLinkOpener;

TEST(XdgLinkOpenerTest, OnlyPlainWebLinksReachTheOpenerAsOneArgument) {
    std::vector<std::vector<std::string>> launched;
    // Returning true reports a successful launch, so an accepted link is expected to leave stderr
    // empty.
    XdgLinkOpener opener([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    struct Case {
        std::string url;
        bool opened;
    };
    // Refused are other or upper-case schemes, spaces and control characters, a missing host, and
    // text that the opener could read as an option.
    const Case cases[] = {
        {"https://play.example.com/store/apps/details?id=com.talbrook.a&x=1", true},
        {"http://example.com/", true},
        {"HTTPS://example.com/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.com/a b", false},
        {"https://example.com/$(reboot)\n", false},
        {"https://", false},
        {"https:///path", false},
        {"-e https://example.com", false},
        {"", false},
    };
    for (const Case& c : cases) {
        launched.clear();
        testing::internal::CaptureStderr();
        opener.OpenURL(c.url);
        // Ends the capture begun above, before an ASSERT can leave the test.
        const std::string err = testing::internal::GetCapturedStderr();
        if (c.opened) {
            ASSERT_EQ(launched.size(), 1u) << c.url;
            // The whole link is one argument, so its & and ? are never read by a shell.
            EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.url}));
            EXPECT_TRUE(err.empty()) << err;
        } else {
            EXPECT_TRUE(launched.empty()) << c.url;
            EXPECT_NE(err.find("link refused"), std::string::npos) << c.url;
        }
    }
}

TEST(XdgLinkOpenerTest, SpawnStartsAProgramWithoutAShellAndReportsOneThatIsMissing) {
    EXPECT_TRUE(XdgLinkOpener::Spawn({"true"}));
    // Shell syntax is only a strange program name without a shell.
    EXPECT_FALSE(XdgLinkOpener::Spawn({"true; false"}));
    EXPECT_FALSE(XdgLinkOpener::Spawn({"/nonexistent/opener", "https://example.com"}));
    // An empty list names no program and is reported as a failure.
    EXPECT_FALSE(XdgLinkOpener::Spawn({}));
}

}  // namespace
