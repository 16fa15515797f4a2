#include "platform/services/Services.h"

#include "platform/services/ManualClock.h"
#include "platform/services/OfflineAdvertising.h"
#include "platform/services/RecordingAnalytics.h"
#include "platform/services/RecordingLinkOpener.h"
#include "platform/services/RecordingNotifications.h"
#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class ServicesRegistryTest : public ::testing::Test {
protected:
    // Stores and clocks installed by a test are locals of its body, so their addresses must not
    // stay in the registry for the next test.
    void TearDown() override { Services::Reset(); }
};

TEST_F(ServicesRegistryTest, DefaultsFillOnlyWhatIsMissing) {
    MemoryStore store;
    ManualClock clock(kUnixEpochTicks);
    Services::Reset();
    Services::InstallStore(&store);
    Services::InstallClock(&clock);
    Services::InstallDefaults();

    EXPECT_EQ(&Services::Store(), &store);
    EXPECT_EQ(Services::Time().UtcNowTicks(), kUnixEpochTicks);
    // Kept as a pointer so that the second InstallDefaults can be shown to leave this same object,
    // with its recorded event, in place.
    auto* analytics = dynamic_cast<RecordingAnalytics*>(&Services::Events());
    ASSERT_NE(analytics, nullptr);
    ASSERT_NE(dynamic_cast<OfflineAdvertising*>(&Services::Ads()), nullptr);
    ASSERT_NE(dynamic_cast<RecordingNotifications*>(&Services::Reminders()), nullptr);
    ASSERT_NE(dynamic_cast<RecordingLinkOpener*>(&Services::Links()), nullptr);

    Services::Events().DesignEvent("main_menu:shop");
    Services::InstallDefaults();
    EXPECT_EQ(&Services::Events(), analytics) << "a second call keeps the stand-ins it made";
    EXPECT_EQ(analytics->CountDesign("main_menu:shop"), 1u);
}

TEST_F(ServicesRegistryTest, ResetGivesFreshStandInsNextTime) {
    Services::InstallDefaults();
    Services::Store().SetInt("DataCurrency", 5);
    Services::Reset();
    EXPECT_FALSE(Services::HasStore());
    Services::InstallDefaults();
    EXPECT_FALSE(Services::Store().HasKey("DataCurrency"));
}

TEST_F(ServicesRegistryTest, InstallReplacesAllSixAtOnce) {
    Services::InstallDefaults();
    MemoryStore store;
    // A null argument empties its slot instead of keeping the default that was there, which is why
    // HasAds turns false.
    Services::Install(&store, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(&Services::Store(), &store);
    EXPECT_FALSE(Services::HasAds());
}

TEST_F(ServicesRegistryTest, AServiceUsedBeforeItIsInstalledStopsWithItsName) {
    // The threadsafe style starts the test program anew for each death check instead of only
    // forking, so threads already running do no harm.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Services::Reset();
    EXPECT_DEATH(Services::Store(), "key-value store service was used before it was installed");
    EXPECT_DEATH(Services::Reminders(), "local notification");
}

TEST(OfflineAdvertisingTest, NeverLoadsByItselfAndPlaysTheSdkOnRequest) {
    OfflineAdvertising ads;
    ads.Initialize("app-id");
    OfflineRewardedVideo& video = ads.Video();
    std::vector<std::string> log;
    const auto loaded = video.AddLoaded([&] { log.push_back("loaded"); });
    video.AddFailedToLoad([&](const std::string& m) { log.push_back("failed " + m); });
    video.AddRewarded([&] { log.push_back("rewarded"); });
    video.AddClosed([&] { log.push_back("closed"); });

    video.LoadAd(AdRequestBuilder().AddTestDevice("dev1").Build(), "unit-1");
    // Nothing has loaded yet, so this call must not count as a show with a video.
    video.Show();
    EXPECT_FALSE(video.IsLoaded());
    EXPECT_EQ(video.showsWithVideo, 0);
    ASSERT_EQ(video.loadCalls.size(), 1u);
    EXPECT_EQ(video.loadCalls[0].adUnitId, "unit-1");
    EXPECT_EQ(video.loadCalls[0].request.testDevices, std::vector<std::string>{"dev1"});

    video.SimulateFailedToLoad("No fill");
    video.SimulateLoaded();
    EXPECT_TRUE(video.IsLoaded());
    // Showing uses up the loaded video, so another load is needed before the next one.
    video.Show();
    EXPECT_FALSE(video.IsLoaded());
    // With this handler gone the second load logs nothing, so "loaded" appears once in the
    // expected log although it was raised twice.
    video.RemoveHandler(loaded);
    video.SimulateLoaded();
    video.SimulateRewarded();
    video.SimulateClosed();
    EXPECT_EQ(log, (std::vector<std::string>{"failed No fill", "loaded", "rewarded", "closed"}));
    EXPECT_EQ(ads.appId, "app-id");
}

TEST(OfflineAdvertisingTest, AHandlerRemovedDuringARaiseIsNotCalledInIt) {
    OfflineRewardedVideo video;
    int second = 0;
    RewardedVideoAd::HandlerId secondId = 0;
    // The id is captured by reference because it is assigned only on the next line; by the time
    // the event is raised it names the second handler.
    video.AddRewarded([&] { video.RemoveHandler(secondId); });
    secondId = video.AddRewarded([&] { ++second; });
    video.SimulateRewarded();
    EXPECT_EQ(second, 0);
    EXPECT_EQ(video.Handlers().Count(AdHandlerList::Event::Rewarded), 1u);
}

}  // namespace
