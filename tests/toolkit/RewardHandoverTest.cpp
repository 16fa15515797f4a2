/*
 * Tests how a reward credit passes from the advert callbacks to the game loop. Arm opens a show,
 * the first Report for it wins the single credit, and Take pays out one pending credit at a time.
 * Credits not yet taken survive a later Arm, while a show armed on another instance ends the
 * earlier instance's right to report.
 */
#include "toolkit/Admob/RewardHandover.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace Talbrook::Admob {
namespace {

TEST(RewardHandoverTest, OneCreditPerShowWhateverTheReports) {
    RewardHandover handover;
    EXPECT_FALSE(handover.Report()) << "nothing shown yet";
    EXPECT_FALSE(handover.Take());

    handover.Arm();
    EXPECT_FALSE(handover.LastShowCredited());
    EXPECT_TRUE(handover.Report());
    EXPECT_FALSE(handover.Report()) << "the same show again";
    EXPECT_TRUE(handover.LastShowCredited());
    EXPECT_TRUE(handover.Take());
    EXPECT_FALSE(handover.Take());
    // Taking the credit does not reopen the show; a new Arm is needed before a report counts
    // again.
    EXPECT_FALSE(handover.Report()) << "after it was paid";

    handover.Arm();
    EXPECT_FALSE(handover.Take()) << "a new show owes nothing until reported";
    EXPECT_TRUE(handover.Report());
    EXPECT_EQ(handover.Pending(), 1);
}

TEST(RewardHandoverTest, TwoShowsReportedBeforeTheGameLoopTakesArePaidTwice) {
    RewardHandover handover;
    handover.Arm();
    handover.Report();
    handover.Arm();
    handover.Report();
    // This repeats the second show's report, so two credits are pending, not three.
    handover.Report();
    EXPECT_EQ(handover.Pending(), 2);
    EXPECT_TRUE(handover.Take());
    EXPECT_TRUE(handover.Take());
    EXPECT_FALSE(handover.Take());
}

TEST(RewardHandoverTest, AReportForAShowThatAnotherPlacementHasSucceededIsRefused) {
    RewardHandover continueVideo;
    RewardHandover shieldVideo;
    continueVideo.Arm();  // closed without reward; its SDK handler stays on
    shieldVideo.Arm();
    // The two objects are separate, yet arming the second one is enough to refuse the first, so
    // which show is current must be known across instances.
    EXPECT_FALSE(continueVideo.Report());
    EXPECT_TRUE(shieldVideo.Report());
}

// Several SDK threads report at once while the game loop takes: every round pays once.
// Under ThreadSanitizer this also shows the hand-over is free of data races.
TEST(RewardHandoverTest, ConcurrentReportsOfOneShowPayOnce) {
    constexpr int kRounds = 300;
    constexpr int kThreads = 4;
    constexpr int kReportsPerThread = 3;
    RewardHandover handover;
    int paid = 0;  // main thread only
    for (int round = 0; round < kRounds; ++round) {
        handover.Arm();
        std::atomic<int> credited{0};
        // Holds the threads back until all four exist, so that their twelve reports bunch together
        // and really compete.
        std::atomic<bool> go{false};
        std::vector<std::thread> sdk;
        for (int t = 0; t < kThreads; ++t) {
            sdk.emplace_back([&] {
                while (!go.load()) {
                    std::this_thread::yield();
                }
                for (int i = 0; i < kReportsPerThread; ++i) {
                    credited += handover.Report() ? 1 : 0;
                }
            });
        }
        go = true;
        // The game loop keeps taking while the reports come in.
        int taken = 0;
        // The limit of 1000 spins keeps the loop finite if no report has landed yet; the drain
        // after the join picks up what it missed.
        for (int spin = 0; spin < 1000 && taken == 0; ++spin) {
            taken += handover.Take() ? 1 : 0;
            std::this_thread::yield();
        }
        for (std::thread& t : sdk) {
            t.join();
        }
        // After the join no report is still running, so this empties the hand-over for good. A
        // credit granted twice would show up as taken == 2.
        while (handover.Take()) {
            ++taken;
        }
        EXPECT_EQ(credited.load(), 1) << "round " << round;
        EXPECT_EQ(taken, 1) << "round " << round;
        paid += taken;
    }
    EXPECT_EQ(paid, kRounds);
}

}  // namespace
}  // namespace Talbrook::Admob
