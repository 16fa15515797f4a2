/*
 * Drives the rewarded-video placement component through the offline SDK, whose load, open, reward
 * and close events the tests fire by hand. A placement asks for a load once the SDK is
 * initialised, turns ready when the load is reported, and asks again after a close or, following a
 * pause, after a failure. The placements share one SDK video object, so many tests count the
 * handlers registered on it to see what a placement still listens to. Rewards take a detour: the
 * SDK event only notes them, and the next fixed step pays them out. A test therefore needs a Tick
 * at a non-zero time scale between the event and the check.
 */
#include "toolkit/Admob/AdmobRewardedVideo.h"

#include "AdmobTestScene.h"

#include <string>
#include <vector>

namespace dashfall {
namespace {

using engine::AdHandlerList;
using Talbrook::Admob::AdmobDefaultAds;
using Talbrook::Admob::AdmobInitializer;
using Talbrook::Admob::AdmobResources;
using Talbrook::Admob::AdmobTestDevices;
using Talbrook::Admob::TestDeviceNamexID;

// The "error: " prefix is put there by the fixture's log sink for error-level lines. LogCount
// compares whole lines, so matching this text also checks the level.
constexpr const char* kNotReady =
    "error: Ad not ready yet. Please call AdmobRewardedVideo.IsLoaded before calling Show() "
    "method.";
constexpr const char* kNotInitialized =
    "error: The ad service is not initialised: add an AdmobInitializer component to the scene";

// Adds shortcuts for the usual starting states on top of the scene fixture. Started() ends with a
// request outstanding, while Loaded() goes one step further and answers it, so tests of failures
// begin with the former and tests of Show() with the latter.
class AdmobRewardedVideoTest : public testing::AdmobTestScene {
protected:
    /// Initialised SDK and one placement that has made its first request.
    Placement& Started(const std::string& alias = "a", float timeToTryAgain = 5.0f) {
        // The initializer is created before the placement, so one Tick is enough to initialise the
        // SDK and send the first request. In the opposite order the placement notices the SDK only
        // a frame later, as APlacementWaitsForTheSdkAndThenRequestsItsOwnUnit shows with its two
        // ticks.
        AddInitializer();
        Placement& video = AddPlacement(alias, "", timeToTryAgain);
        Tick();
        return video;
    }
    /// A placement with a loaded video.
    Placement& Loaded() {
        Placement& video = Started();
        Offline().SimulateLoaded();
        return video;
    }
    // Counts handlers on the shared SDK object, over all placements together: two placements that
    // are both waiting for a load give 2 for Loaded.
    std::size_t Count(AdHandlerList::Event e) { return Offline().Handlers().Count(e); }

    // Puts both optional resources in place, with the device ids in the given order. Call it
    // before the Tick that sends the first request, since unit and devices are chosen for that
    // request. An empty vector still installs a device asset, just one with no entries.
    void InstallAssets(std::vector<std::string> deviceIds) {
        AdmobDefaultAds ads;
        ads.m_AndroidAds.m_RewardedVideo = "default-rewarded";
        ads.m_iOSAds.m_RewardedVideo = "default-rewarded-ios";
        AdmobResources::Add<AdmobDefaultAds>(AdmobDefaultAds::kResourceName, ads);
        AdmobTestDevices devices;
        for (std::size_t i = 0; i < deviceIds.size(); ++i) {
            devices.m_TestDevices.push_back(
                TestDeviceNamexID{"phone " + std::to_string(i), deviceIds[i]});
        }
        AdmobResources::Add<AdmobTestDevices>(AdmobTestDevices::kResourceName, devices);
    }
};

// The SDK state and the test flags belong to the process, not to one initializer: the first one to
// get a frame settles them, and later ones change neither the app id nor the flags.
TEST_F(AdmobRewardedVideoTest, TheFirstInitializerOfTheProcessInitialisesTheSdkOnce) {
    AddInitializer("app-1", true, false);
    EXPECT_FALSE(AdmobInitializer::IsInitialized()) << "it waits for its first frame";
    Tick();
    EXPECT_EQ(offline->initializeCount, 1);
    EXPECT_EQ(offline->appId, "app-1") << "the Android id";
    EXPECT_TRUE(AdmobInitializer::IsInitialized());
    EXPECT_TRUE(AdmobInitializer::UseTestAds());
    EXPECT_FALSE(AdmobInitializer::UseTestDevices());

    // A later scene's initializer, configured differently.
    AddInitializer("app-2", false, true);
    // Three frames give the second initializer ample time to act. The count staying at 1 shows
    // that it found the SDK already initialised.
    Tick(3);
    EXPECT_EQ(offline->initializeCount, 1);
    EXPECT_EQ(offline->appId, "app-1");
    EXPECT_TRUE(AdmobInitializer::UseTestAds());
    EXPECT_FALSE(AdmobInitializer::UseTestDevices());
}

// The placement is added first here on purpose, so that it has to sit through frames without an
// SDK. During those it holds no SDK object and sends nothing, rather than failing or logging a
// request.
TEST_F(AdmobRewardedVideoTest, APlacementWaitsForTheSdkAndThenRequestsItsOwnUnit) {
    Placement& video = AddPlacement("a", "unit-7");
    Tick(5);
    EXPECT_EQ(video.m_RewardBasedVideo, nullptr);
    EXPECT_TRUE(Offline().loadCalls.empty());
    EXPECT_FALSE(video.IsReady());

    AddInitializer();
    Tick();  // the initializer's first frame
    Tick();  // the placement sees it
    EXPECT_EQ(video.m_RewardBasedVideo, sdk);
    ASSERT_EQ(Offline().loadCalls.size(), 1u);
    EXPECT_EQ(Offline().loadCalls[0].adUnitId, "unit-7");
    EXPECT_TRUE(Offline().loadCalls[0].request.testDevices.empty());
    // Each outstanding request carries one handler for success and one for failure.
    EXPECT_EQ(Count(AdHandlerList::Event::Loaded), 1u);
    EXPECT_EQ(Count(AdHandlerList::Event::FailedToLoad), 1u);
    EXPECT_FALSE(video.IsReady()) << "until the SDK reports the load";
}

// Checks the two flags separately, together, and with the assets absent. The unit falls back to
// the placement's own when no default is installed, and the device list is then empty even with
// the test-device flag set.
TEST_F(AdmobRewardedVideoTest, TestFlagsChooseTheUnitAndTheTestDevicesOfEveryRequest) {
    struct Case {
        const char* what;
        bool testAds, testDevices, assets;
        std::vector<std::string> devices;
        // The unit expected from the first placement, "a"; the second one asks for "other" unless
        // the default unit replaces both.
        std::string unit;
        std::vector<std::string> requestDevices;
    };
    const std::vector<Case> cases = {
        {"plain", false, false, true, {"d1", "d2"}, "own", {}},
        {"test ads", true, false, true, {"d1"}, "default-rewarded", {}},
        {"test devices", false, true, true, {"d1", "d2"}, "own", {"d1", "d2"}},
        {"test devices, none listed", false, true, true, {}, "own", {}},
        {"both", true, true, true, {"d2", "d1"}, "default-rewarded", {"d2", "d1"}},
        {"test ads without the asset keep the own unit", true, true, false, {}, "own", {}},
    };
    for (const Case& c : cases) {
        // Flags are fixed by the first initializer, so each case needs a new start. Running the
        // fixture's own pair inside the loop resets the statics, the resources and the SDK, and
        // SetUp also forgets the controller that belonged to the old scene.
        TearDown();
        SetUp();
        if (c.assets) {
            InstallAssets(c.devices);
        }
        AddInitializer("app", c.testAds, c.testDevices);
        AddPlacement("a", "own");
        AddPlacement("b", "other");
        Tick();
        ASSERT_EQ(Offline().loadCalls.size(), 2u) << c.what;
        for (const auto& call : Offline().loadCalls) {
            // Just when the default unit is in use do both requests carry the same id. In the
            // "plain" case the calls hold "own" and "other", so comparing both with c.unit would
            // fail there.
            if (c.testAds && c.assets) {
                EXPECT_EQ(call.adUnitId, c.unit) << c.what << ": every placement";
            }
            EXPECT_EQ(call.request.testDevices, c.requestDevices) << c.what;
        }
        EXPECT_EQ(Offline().loadCalls[0].adUnitId, c.unit) << c.what;
    }
}

// Pins the caching of the list: the reference from the first call stays valid and keeps its
// contents, even when another asset is added afterwards. Comparing addresses shows that it is the
// same vector and not an equal copy.
TEST_F(AdmobRewardedVideoTest, TheTestDeviceListIsMadeOnceAndKept) {
    InstallAssets({"x", "y"});
    const std::vector<std::string>& first = AdmobTestDevices::TestDevices();
    EXPECT_EQ(first, (std::vector<std::string>{"x", "y"}));
    InstallAssets({"z"});
    EXPECT_EQ(&AdmobTestDevices::TestDevices(), &first);
    EXPECT_EQ(AdmobTestDevices::TestDevices(), (std::vector<std::string>{"x", "y"}));
}

// A successful load ends the request, so both its handlers leave, the failure one included.
// Otherwise the next request would add a second pair and each load would be logged twice.
TEST_F(AdmobRewardedVideoTest, ALoadedVideoIsReadyAndTheLoadHandlersAreGone) {
    Placement& video = Started();
    Offline().SimulateLoaded();
    EXPECT_TRUE(video.IsReady());
    EXPECT_EQ(LogCount("Rewarded Video Ad Loaded"), 1u);
    EXPECT_EQ(Offline().Handlers().Size(), 0u);
}

// A retry comes after m_TimeToTryAgain, here 2 s. TickSeconds(1.9) runs 114 frames, which is too
// early, and 0.2 s adds 12 more, to 2.1 s. Twelve failures plus the first request make 13 load
// calls, with no cap and no growing pause.
TEST_F(AdmobRewardedVideoTest, AFailedLoadIsAskedForAgainAfterThePauseWithoutLimit) {
    Started("a", 2.0f);
    for (int failure = 1; failure <= 12; ++failure) {
        Offline().SimulateFailedToLoad("No fill");
        EXPECT_EQ(Offline().Handlers().Size(), 0u) << "both load handlers leave on a failure";
        const std::size_t before = Offline().loadCalls.size();
        TickSeconds(1.9);
        EXPECT_EQ(Offline().loadCalls.size(), before) << "failure " << failure << ": too early";
        TickSeconds(0.2);
        EXPECT_EQ(Offline().loadCalls.size(), before + 1) << "failure " << failure;
        EXPECT_EQ(Count(AdHandlerList::Event::Loaded), 1u);
        EXPECT_EQ(Count(AdHandlerList::Event::FailedToLoad), 1u);
    }
    EXPECT_EQ(LogCount("Rewarded Video Failed To Load No fill"), 12u);
    EXPECT_EQ(Offline().loadCalls.size(), 13u);
}

// At time scale 0 the 600 frames of the ten seconds add nothing to the 1 s pause. Once the scale
// is back to 1, the 63 frames of 1.05 s complete it.
TEST_F(AdmobRewardedVideoTest, TheRetryWaitsForGameTimeSoAPauseHoldsItBack) {
    Started("a", 1.0f);
    Offline().SimulateFailedToLoad("Network Error");
    engine::Time::SetTimeScale(0.0f);
    TickSeconds(10.0);
    EXPECT_EQ(Offline().loadCalls.size(), 1u);
    engine::Time::SetTimeScale(1.0f);
    TickSeconds(1.05);
    EXPECT_EQ(Offline().loadCalls.size(), 2u);
}

// Five seconds would leave room for several retries at a 1 s pause, so a single log line proves
// that the failed retry did not schedule another. The one load call is the request made by
// Started().
TEST_F(AdmobRewardedVideoTest, ARetryWithoutTheSdkLogsAndSchedulesNothingMore) {
    Started("a", 1.0f);
    Offline().SimulateFailedToLoad("No fill");
    AdmobInitializer::ResetStatics();
    TickSeconds(5.0);
    EXPECT_EQ(Offline().loadCalls.size(), 1u);
    EXPECT_EQ(LogCount(kNotInitialized), 1u);
}

// A refused Show() must leave no trace: it registers neither opening nor reward handlers on the
// SDK, so the reward simulated afterwards reaches nobody. The caller's own subscription on
// OnAdRewarded survives for a later attempt.
TEST_F(AdmobRewardedVideoTest, ShowWithoutAVideoLogsAndLeavesTheCallersHandler) {
    Placement& video = Started();
    int rewards = 0;
    video.OnAdRewarded.Add(this, [&] { ++rewards; });
    video.Show();
    EXPECT_EQ(LogCount(kNotReady), 1u);
    EXPECT_EQ(Offline().showCalls, 0);
    EXPECT_EQ(Count(AdHandlerList::Event::Opening), 0u);
    EXPECT_EQ(Count(AdHandlerList::Event::Rewarded), 0u);
    EXPECT_TRUE(video.OnAdRewarded.Contains(this));
    Offline().SimulateRewarded();
    Tick(3);
    EXPECT_EQ(rewards, 0);
}

// Without an SDK the placement is not ready either, yet just the first reason is logged, so the
// initialisation check has to come before the readiness check.
TEST_F(AdmobRewardedVideoTest, ShowBeforeTheSdkIsInitialisedOnlyLogs) {
    Placement& video = AddPlacement("a");
    Tick();
    video.Show();
    EXPECT_EQ(LogCount(kNotInitialized), 1u);
    EXPECT_EQ(LogCount(kNotReady), 0u);
}

// Follows one complete viewing and its order of events. Opening and closed reach the listeners
// inside the SDK's call, while the reward waits for the Tick. When it is paid, OnAdRewarded fires
// ahead of the scene's m_OnRewarded.
TEST_F(AdmobRewardedVideoTest, AWatchedVideoOpensRewardsOnTheNextFixedStepAndClosesAndReloads) {
    Placement& video = Loaded();
    std::vector<std::string> seen;
    video.OnAdOpening.Add(this, [&] { seen.push_back("opening"); });
    video.OnAdRewarded.Add(this, [&] { seen.push_back("rewarded"); });
    video.m_OnRewarded.AddListener([&] { seen.push_back("scene rewarded"); });
    video.OnAdClosed.Add(this, [&] { seen.push_back("closed"); });

    video.Show();
    EXPECT_EQ(Offline().showsWithVideo, 1);
    EXPECT_FALSE(video.IsReady());
    Offline().SimulateOpening();
    EXPECT_EQ(Count(AdHandlerList::Event::Opening), 0u) << "the opening handler leaves";
    Offline().SimulateRewarded();
    EXPECT_EQ(seen, (std::vector<std::string>{"opening"})) << "never inside the SDK's call";
    Tick();
    EXPECT_EQ(seen, (std::vector<std::string>{"opening", "rewarded", "scene rewarded"}));
    EXPECT_EQ(Count(AdHandlerList::Event::Rewarded), 0u) << "the reward handler leaves";

    const std::size_t loads = Offline().loadCalls.size();
    Offline().SimulateClosed();
    EXPECT_EQ(seen.back(), "closed");
    EXPECT_EQ(Offline().loadCalls.size(), loads + 1) << "the next load is asked for at once";
    EXPECT_EQ(Count(AdHandlerList::Event::Closed), 0u);
    EXPECT_FALSE(video.IsReady()) << "until the SDK reports the new load";
    Offline().SimulateLoaded();
    EXPECT_TRUE(video.IsReady());
}

// Closing alone must not pay. The caller stays subscribed to OnAdRewarded, so a later viewing can
// still reward it.
TEST_F(AdmobRewardedVideoTest, AVideoClosedWithoutRewardOnlyOpensAndCloses) {
    Placement& video = Loaded();
    std::vector<std::string> seen;
    video.OnAdOpening.Add(this, [&] { seen.push_back("opening"); });
    video.OnAdRewarded.Add(this, [&] { seen.push_back("rewarded"); });
    video.OnAdClosed.Add(this, [&] { seen.push_back("closed"); });
    video.Show();
    Offline().SimulateOpening();
    Offline().SimulateClosed();
    Tick(5);
    EXPECT_EQ(seen, (std::vector<std::string>{"opening", "closed"}));
    EXPECT_TRUE(video.OnAdRewarded.Contains(this));
}

// Records, in its per-frame step, whether the reward had already arrived in that frame.
class RewardProbe : public engine::Component {
public:
    // Must be set before the first frame, because Update() dereferences it without a check.
    const int* rewards = nullptr;
    std::vector<int> atUpdate;
    void Update() override { atUpdate.push_back(*rewards); }
};

// Update() in the paying frame must already see the new total. If the reward were delivered later
// in that frame, the probe's last entry would be 0 while the count after the Tick would still be
// 1.
TEST_F(AdmobRewardedVideoTest, TheRewardArrivesAtTheNextFixedStepBeforeThatFramesUpdates) {
    Placement& video = Loaded();
    int rewards = 0;
    video.OnAdRewarded.Add(this, [&] { ++rewards; });
    auto& probe = scene().CreateObject("probe").AddComponent<RewardProbe>();
    probe.rewards = &rewards;
    video.Show();
    Tick();
    Offline().SimulateRewarded();
    EXPECT_EQ(rewards, 0);
    Tick();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(probe.atUpdate.back(), 1) << "delivered at the fixed step, before Update";
}

// A reward that arrives while the game is paused is held, not dropped: thirty frames at scale 0
// pay nothing, and the first frame at scale 1 pays it once.
TEST_F(AdmobRewardedVideoTest, NoFixedStepNoReward) {
    Placement& video = Loaded();
    int rewards = 0;
    video.OnAdRewarded.Add(this, [&] { ++rewards; });
    video.Show();
    engine::Time::SetTimeScale(0.0f);
    Offline().SimulateRewarded();
    Tick(30);
    EXPECT_EQ(rewards, 0) << "paused: no fixed steps";
    engine::Time::SetTimeScale(1.0f);
    Tick();
    EXPECT_EQ(rewards, 1);
}

// Runs several viewings in a row on one placement, so a handler or pending reward left by one
// round would show up as a wrong payment in the next. The subscriptions are made once and keep
// working across rounds.
TEST_F(AdmobRewardedVideoTest, EveryShownVideoPaysOnceWhateverTheSdkRepeats) {
    Placement& video = Loaded();
    int rewards = 0;
    int sceneRewards = 0;
    video.OnAdRewarded.Add(this, [&] { ++rewards; });
    video.m_OnRewarded.AddListener([&] { ++sceneRewards; });

    Offline().SimulateRewarded();  // before any show: not this game's
    Tick(2);
    EXPECT_EQ(rewards, 0);

    struct Show {
        const char* what;
        // Understands "open", "reward" and "close"; another word, such as "tick", runs one frame.
        std::vector<const char*> sdk;  // what the SDK does between ticks
        int paid;
    };
    // The order matters: "never rewarded" leaves its reward handler on the SDK, and the round
    // after it must still pay 1, not 2. In that round the reward after the close is paid at the
    // tick, and the repeated one finds nothing left to pay.
    const std::vector<Show> shows = {
        {"rewarded twice", {"open", "reward", "reward", "close"}, 1},
        {"rewarded after the close", {"open", "close", "tick", "reward"}, 1},
        {"rewarded twice around a fixed step", {"open", "reward", "tick", "reward", "close"}, 1},
        {"never rewarded", {"open", "close"}, 0},
        {"rewarded after close, then again", {"open", "close", "reward", "tick", "reward"}, 1},
        {"well behaved", {"open", "reward", "close"}, 1},
    };
    for (const Show& s : shows) {
        // Answers the request that the previous round's close sent out; each script contains a
        // close for that reason.
        Offline().SimulateLoaded();
        ASSERT_TRUE(video.IsReady()) << s.what;
        const int before = rewards;
        video.Show();
        for (const char* step : s.sdk) {
            const std::string name = step;
            if (name == "open") {
                Offline().SimulateOpening();
            } else if (name == "reward") {
                Offline().SimulateRewarded();
            } else if (name == "close") {
                Offline().SimulateClosed();
            } else {
                Tick();
            }
        }
        // Lets a pending reward be paid before the difference is taken, so that it counts for this
        // round and not the next.
        Tick(3);
        EXPECT_EQ(rewards - before, s.paid) << s.what;
    }
    EXPECT_EQ(sceneRewards, rewards);
}

// The first reward is still pending when the second Show() is called, because no fixed step has
// run since. Show() must keep it: the count is 1 after the first Tick and 2 once the second video
// has been rewarded.
TEST_F(AdmobRewardedVideoTest, ASecondShowBeforeTheFirstRewardWasPaidPaysBoth) {
    Placement& video = Loaded();
    int rewards = 0;
    video.OnAdRewarded.Add(this, [&] { ++rewards; });
    video.Show();
    Offline().SimulateOpening();
    Offline().SimulateRewarded();
    Offline().SimulateClosed();
    Offline().SimulateLoaded();
    ASSERT_TRUE(video.IsReady());
    video.Show();  // before the game loop has taken the first reward
    Offline().SimulateOpening();
    Tick();
    EXPECT_EQ(rewards, 1);
    Offline().SimulateRewarded();
    Tick();
    EXPECT_EQ(rewards, 2);
    Offline().SimulateClosed();
    Tick(3);
    EXPECT_EQ(rewards, 2);
}

// After a closes unrewarded, its reward handler and b's are both on the shared object when the SDK
// reports the reward. Registration alone therefore cannot decide who is paid; the placement has to
// know whether the current show is its own.
TEST_F(AdmobRewardedVideoTest, ARewardPaysOnlyThePlacementThatShowedTheVideo) {
    AddInitializer();
    Placement& a = AddPlacement("a");
    Placement& b = AddPlacement("b");
    Tick();
    int aRewards = 0;
    int bRewards = 0;
    a.OnAdRewarded.Add(this, [&] { ++aRewards; });
    b.OnAdRewarded.Add(this, [&] { ++bRewards; });

    Offline().SimulateLoaded();
    a.Show();
    Offline().SimulateClosed();  // no reward: a's handler stays on the shared object
    Offline().SimulateLoaded();
    b.Show();
    Offline().SimulateRewarded();
    Offline().SimulateClosed();
    Tick(3);
    EXPECT_EQ(aRewards, 0) << "the continue video must not pay the shield";
    EXPECT_EQ(bRewards, 1);
}

// There is one video behind both placements: one load makes both ready, and showing it through b
// uses it up for a as well.
TEST_F(AdmobRewardedVideoTest, PlacementsShareTheOneLoadState) {
    AddInitializer();
    Placement& a = AddPlacement("a");
    Placement& b = AddPlacement("b");
    Tick();
    EXPECT_EQ(Count(AdHandlerList::Event::Loaded), 2u);
    Offline().SimulateLoaded();
    EXPECT_EQ(LogCount("Rewarded Video Ad Loaded"), 2u) << "each outstanding request hears it";
    EXPECT_TRUE(a.IsReady());
    EXPECT_TRUE(b.IsReady());
    b.Show();
    EXPECT_FALSE(a.IsReady());
    EXPECT_FALSE(b.IsReady());
}

// The SDK object outlives the placement, so a handler left behind would call into a destroyed
// component. The test destroys at a moment when handlers of different kinds are registered, and
// looks after a Tick has let the destruction run.
TEST_F(AdmobRewardedVideoTest, ADestroyedPlacementTakesEveryHandlerOffTheSdk) {
    Placement& video = Loaded();
    video.Show();
    Offline().SimulateClosed();  // a new request: load handlers again, reward handler still on
    EXPECT_GT(Offline().Handlers().Size(), 0u);
    scene().Destroy(video.gameObject());
    Tick();
    EXPECT_EQ(Offline().Handlers().Size(), 0u);
}

// Deactivating the object while its video is playing must not cancel the reward, so the handlers
// have to survive a disable, unlike after a destroy.
TEST_F(AdmobRewardedVideoTest, ARewardAfterTheObjectWasSwitchedOffAndOnStillArrives) {
    Placement& video = Loaded();
    int rewards = 0;
    video.OnAdRewarded.Add(this, [&] { ++rewards; });
    video.Show();
    video.gameObject().SetActive(false);
    video.gameObject().SetActive(true);
    Offline().SimulateRewarded();
    Tick();
    EXPECT_EQ(rewards, 1);
}

}  // namespace
}  // namespace dashfall
