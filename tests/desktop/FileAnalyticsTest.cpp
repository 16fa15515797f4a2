/*
 * Runs FileAnalytics against a scratch folder and compares the JSON lines it writes. Each event
 * goes to two files: a history beside the store, which grows over runs, and a run file, which
 * starts empty. The other tests cover a store in memory, which has no history, and a run file that
 * cannot be opened.
 */
#include "platform/desktop/FileAnalytics.h"

#include "tests/desktop/ScratchFolder.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(FileAnalyticsTest, EventsGoBesideTheStoreAndToTheRunFile) {
    ScratchFolder folder;
    const std::string store = folder / "profile-default.db";
    const std::string events = folder / "run-events.jsonl";
    // Both files get old content first, to tell appending from truncating.
    ScratchFolder::Write(folder / "analytics.jsonl",
                         "{\"frame\":1,\"kind\":\"design\",\"name\":\"old\"}\n");
    ScratchFolder::Write(events, "stale line from an earlier run\n");
    long long frame = 10;
    {
        // The callback reads frame by reference at each event, so the first event carries 10 and
        // the later two carry 11.
        FileAnalytics analytics(store, events, [&] { return frame; });
        analytics.Initialize();
        EXPECT_TRUE(analytics.Initialized());
        analytics.DesignEvent("main_menu:start");
        frame = 11;
        analytics.ProgressionEvent(ProgressionStatus::Fail, "0.1.0", "00003");
        analytics.ResourceEvent(ResourceFlow::Sink, "data", 50.0f, "upgrade", "Spark");
        // Written out at once: a killed game keeps what it sent.
        EXPECT_NE(ScratchFolder::Read(events).find("\"Spark\""), std::string::npos);
    }
    const std::string lines =
        "{\"frame\":10,\"kind\":\"design\",\"name\":\"main_menu:start\"}\n"
        "{\"frame\":11,\"kind\":\"progression\",\"status\":\"fail\",\"level1\":\"0.1.0\","
        "\"level2\":\"00003\"}\n"
        "{\"frame\":11,\"kind\":\"resource\",\"flow\":\"sink\",\"currency\":\"data\","
        "\"amount\":50,\"itemType\":\"upgrade\",\"itemId\":\"Spark\"}\n";
    EXPECT_EQ(ScratchFolder::Read(events), lines) << "the run file starts empty";
    EXPECT_EQ(ScratchFolder::Read(folder / "analytics.jsonl"),
              "{\"frame\":1,\"kind\":\"design\",\"name\":\"old\"}\n" + lines)
        << "the history is appended to";
}

TEST(FileAnalyticsTest, InMemoryStoreKeepsNoHistory) {
    ScratchFolder folder;
    // No run file and no frame source: sending an event must still work.
    FileAnalytics analytics(":memory:", "", nullptr);
    EXPECT_TRUE(analytics.HistoryPath().empty());
    analytics.DesignEvent("x", 1.0f);
    EXPECT_TRUE(folder.Files().empty());
}

TEST(FileAnalyticsTest, AnEventsFileThatCannotBeWrittenIsAnErrorNamingIt) {
    ScratchFolder folder;
    // The parent folder does not exist, so opening fails, and the constructor is where the error
    // must surface.
    const std::string bad = folder / "missing-folder/events.jsonl";
    try {
        FileAnalytics analytics(":memory:", bad, nullptr);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
    }
}

}  // namespace
