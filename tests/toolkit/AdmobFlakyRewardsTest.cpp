// The desktop's local ad service in its flaky mode rewards twice, after the close, never,
// or on a thread nobody waits for, at random, and fails loads. Over many seeded runs of
// it every shown video must pay at most once, and exactly once when the service rewarded
// it at least once, and only the placement that showed it.

#include "AdmobTestScene.h"

#include <array>
#include <atomic>
#include <random>
#include <thread>

namespace dashfall {
namespace {

class AdmobFlakyRewardsTest : public testing::AdmobTestScene {};

TEST_F(AdmobFlakyRewardsTest, EveryShownVideoPaysAtMostOnceAndOnceWhenTheServiceRewardedIt) {
    constexpr int kSeeds = 200;
    constexpr int kShowsPerSeed = 6;

    engine::AdsConfig config;  // the flaky mode's chances, with short videos and loads
    config.videoSeconds = 1.0;
    config.flaky = {0.1, 1.5, 0.3};

    const std::thread::id mainThread = std::this_thread::get_id();
    int shows = 0;
    int paidShows = 0;
    int rewardedTwice = 0;
    int rewardedNever = 0;
    int rewardedAfterClose = 0;
    int closedEarly = 0;
    int failedLoads = 0;
    // The service's own view, from handlers on its video object (rewards on its threads).
    std::atomic<bool> sdkClosed{false};
    std::atomic<int> sdkRewardsAfterClose{0};
    for (int seed = 1; seed <= kSeeds; ++seed) {
        TearDown();
        SetUp();
        engine::LocalAdvertising& ads = UseLocalAds(engine::AdMode::Flaky, config, seed);
        ads.Video().AddClosed([&] { sdkClosed = true; });
        ads.Video().AddRewarded([&] { sdkRewardsAfterClose += sdkClosed.load() ? 1 : 0; });
        AddInitializer();
        std::array<Placement*, 2> placements = {&AddPlacement("continue", "", 0.5f),
                                                &AddPlacement("shield", "", 0.5f)};
        std::array<int, 2> grants = {0, 0};
        int grantsOffMain = 0;
        for (int p = 0; p < 2; ++p) {
            placements[p]->OnAdRewarded.Add(this, [&, p] {
                ++grants[p];
                grantsOffMain += std::this_thread::get_id() != mainThread ? 1 : 0;
            });
        }
        std::mt19937 viewer(static_cast<unsigned>(seed));  // the test's own choices
        Tick();

        for (int show = 0; show < kShowsPerSeed; ++show) {
            const int p = static_cast<int>(viewer() % 2);
            Placement& video = *placements[p];
            for (int i = 0; i < 60 * 60 && !video.IsReady(); ++i) {
                Tick();
            }
            ASSERT_TRUE(video.IsReady()) << "seed " << seed << " show " << show;

            const auto before = ads.Video().GetStats();
            const std::array<int, 2> grantsBefore = grants;
            sdkClosed = false;
            const int lateBefore = sdkRewardsAfterClose.load();
            video.Show();
            ASSERT_TRUE(ads.IsShowing());
            // Now and then the viewer closes the video before its end (no reward).
            const bool early = viewer() % 6 == 0;
            const int closeAtFrame = static_cast<int>(viewer() % 50);
            for (int frame = 0; ads.IsShowing() && frame < 60 * 30; ++frame) {
                if (early && frame == closeAtFrame) {
                    ads.CloseVideo();
                }
                Tick();
            }
            ASSERT_FALSE(ads.IsShowing());
            // A late reward comes at the next pump; a stray thread is joined by then.
            Tick(3);

            const auto after = ads.Video().GetStats();
            const int rewards = after.rewarded - before.rewarded;
            const int paid = grants[p] - grantsBefore[p];
            EXPECT_EQ(paid, rewards > 0 ? 1 : 0)
                << "seed " << seed << " show " << show << ": " << rewards << " rewards";
            EXPECT_EQ(grants[1 - p], grantsBefore[1 - p])
                << "seed " << seed << " show " << show << ": the other placement was paid";

            ++shows;
            paidShows += paid;
            rewardedTwice += rewards == 2 ? 1 : 0;
            rewardedNever += rewards == 0 && !early ? 1 : 0;
            rewardedAfterClose += sdkRewardsAfterClose.load() > lateBefore && paid == 1 ? 1 : 0;
            closedEarly += early ? 1 : 0;
        }
        failedLoads += ads.Video().GetStats().failedToLoad;
        EXPECT_EQ(grantsOffMain, 0) << "seed " << seed;
    }
    // The runs did meet every kind of misbehaviour.
    EXPECT_EQ(shows, kSeeds * kShowsPerSeed);
    EXPECT_GT(paidShows, shows / 3);
    EXPECT_GT(rewardedTwice, 0);
    EXPECT_GT(rewardedNever, 0);
    EXPECT_GT(rewardedAfterClose, 0);
    EXPECT_GT(closedEarly, 0);
    EXPECT_GT(failedLoads, 0);
}

}  // namespace
}  // namespace dashfall
