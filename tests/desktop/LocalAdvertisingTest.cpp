/*
 * Drives LocalAdvertising through simulated frames and checks which ad events it raises, on which
 * frame and in what order. AdSession owns the ads object, moves its clock forward by one frame per
 * Pump and logs events with their frame number; tests request and show videos between frames and
 * then compare the log and the counters. Rewards can arrive on other threads, so the log is
 * guarded by a mutex and the frame counter is atomic. The seed decides the random outcomes, which
 * lets tests repeat a session or sweep many of them.
 */
#include "platform/desktop/LocalAdvertising.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Each triple is the shortest load time, the longest load time and the chance of failure. The
// flaky reward chances keep the defaults of AdsConfig.
AdsConfig TestConfig() {
    AdsConfig c;
    c.videoSeconds = 5.0;
    c.ready = {0.0, 0.0, 0.0};
    c.slow = {2.0, 4.0, 0.25};
    c.fail = {1.0, 1.0, 1.0};
    c.flaky = {0.2, 3.0, 0.3};
    return c;
}

// The first frame, counting on from (time, frame) in steps of kFrame as the session
// does, whose time has reached the target.
int FrameReaching(double time, int frame, double target) {
    // Repeats the session's own additions instead of multiplying by 60. Summing 1/60 many times
    // rounds, and may reach the target one frame away from the exact product.
    while (time < target) {
        time += kFrame;
        ++frame;
    }
    return frame;
}

// Plays the game's side: a frame loop that pumps the SDK, with a handler on every event
// that writes "<event>@<frame>" to a log.
class AdSession {
public:
    // The handlers capture this, so a session must stay where it was built. The thread that builds
    // it counts as the main thread.
    AdSession(AdMode mode, std::uint64_t seed, AdsConfig config = TestConfig())
        : ads(mode, std::move(config), seed), video(ads.SharedRewardedVideo()) {
        ads.Initialize("test-app");
        video.AddLoaded([this] { Note("loaded"); });
        video.AddFailedToLoad([this](const std::string& m) { Note("failed:" + m); });
        video.AddOpening([this] { Note("opening"); });
        rewardedId = video.AddRewarded([this] {
            if (std::this_thread::get_id() != mainThread) {
                ++rewardsOffMain;
            }
            Note("rewarded");
        });
        video.AddClosed([this] { Note("closed"); });
    }

    void Frame() {
        // The counter goes up before the pump, so events raised by the first pump are logged as
        // "@1".
        ++frame;
        now += kFrame;
        ads.Pump(now);
    }
    /// Frames until the condition holds; false if it never did within the limit.
    template <typename F>
    bool RunUntil(F done, double maxSeconds) {
        // The condition is tested after each frame, never before the first. A condition that is
        // always false simply plays the given time: 2 seconds is about 120 frames.
        const int frames = static_cast<int>(maxSeconds / kFrame);
        for (int i = 0; i < frames; ++i) {
            Frame();
            if (done()) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> Log() {
        // Returns a copy, so callers can walk it without the lock while a reward thread may still
        // be adding lines.
        std::lock_guard lock(mutex);
        return log;
    }
    int Count(const std::string& prefix) {
        int n = 0;
        for (const auto& line : Log()) {
            // Matches the start of the line, which leaves the "@frame" part out of the comparison.
            n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }
    void Note(const std::string& what) {
        std::lock_guard lock(mutex);
        log.push_back(what + "@" + std::to_string(frame.load()));
    }

    LocalAdvertising ads;
    RewardedVideoAd& video;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<int> frame{0};
    std::atomic<int> rewardsOffMain{0};
    double now = 0.0;
    RewardedVideoAd::HandlerId rewardedId = 0;
    std::mutex mutex;
    std::vector<std::string> log;
};

TEST(LocalAdvertisingTest, ReadyLoadsAtOnceAndRewardsOnceAfterTheVideoLength) {
    AdSession s(AdMode::Ready, 1);
    s.video.LoadAd(AdRequestBuilder().Build(), "unit");
    EXPECT_FALSE(s.video.IsLoaded()) << "results arrive at the next pump, never inside LoadAd";
    s.Frame();
    ASSERT_TRUE(s.video.IsLoaded());

    s.video.Show();
    EXPECT_TRUE(s.ads.IsShowing());
    EXPECT_FALSE(s.video.IsLoaded()) << "a shown video is used up";
    // Show comes between frames: the video loaded on frame 1, and its opening is raised by the
    // next pump, on frame 2.
    const int shownAt = s.frame;
    const double shownTime = s.now;
    ASSERT_TRUE(s.RunUntil([&] { return !s.ads.IsShowing(); }, 10.0));
    // The end is about 300 frames after the show. The reward is logged before the close and with
    // the same frame number, although it comes from another thread.
    const std::string end =
        "@" + std::to_string(FrameReaching(shownTime, shownAt, shownTime + 5.0));
    EXPECT_EQ(s.Log(),
              (std::vector<std::string>{"loaded@1", "opening@" + std::to_string(shownAt + 1),
                                        "rewarded" + end, "closed" + end}));
    EXPECT_EQ(s.rewardsOffMain, 1) << "the reward comes on a worker thread, like real SDKs";

    const auto stats = s.ads.Video().GetStats();
    EXPECT_EQ(stats.shows, 1);
    EXPECT_EQ(stats.rewarded, 1);
    EXPECT_EQ(stats.closed, 1);
    // Plays two more seconds to catch a late or repeated reward.
    s.RunUntil([] { return false; }, 2.0);
    EXPECT_EQ(s.Count("rewarded"), 1) << "nothing more without a new show";
}

TEST(LocalAdvertisingTest, TheVideoCountsDownWhileShowing) {
    AdSession s(AdMode::Ready, 1);
    s.video.LoadAd({}, "unit");
    s.Frame();
    EXPECT_EQ(s.ads.RemainingVideoSeconds(), 0.0);
    s.video.Show();
    // The full length is there right after Show, before any pump; 60 frames then take one second
    // off.
    EXPECT_DOUBLE_EQ(s.ads.RemainingVideoSeconds(), 5.0);
    for (int i = 0; i < 60; ++i) {
        s.Frame();
    }
    EXPECT_NEAR(s.ads.RemainingVideoSeconds(), 4.0, 1e-9);
}

TEST(LocalAdvertisingTest, AVideoClosedEarlyGivesNoReward) {
    AdSession s(AdMode::Ready, 1);
    s.video.LoadAd({}, "unit");
    s.Frame();
    s.video.Show();
    s.Frame();
    s.Frame();
    // The close is raised by the following pump: opening on frame 2, one more frame, then closed
    // on frame 4.
    s.ads.CloseVideo();
    s.Frame();
    EXPECT_FALSE(s.ads.IsShowing());
    EXPECT_EQ(s.Log(), (std::vector<std::string>{"loaded@1", "opening@2", "closed@4"}));
}

TEST(LocalAdvertisingTest, RequestsAndShowsOutOfTurnAreIgnored) {
    AdSession s(AdMode::Ready, 1);
    // Nothing is loaded yet, so this show is the first one ignored. "second" is ignored because
    // "first" is pending, and "third" because a video is already loaded. Of the two shows at the
    // end, one starts the video and the other finds it playing.
    s.video.Show();
    s.video.LoadAd(AdRequestBuilder().AddTestDevice("d1").Build(), "first");
    s.video.LoadAd({}, "second");
    s.Frame();
    s.video.LoadAd({}, "third");
    s.video.Show();
    s.video.Show();
    const auto stats = s.ads.Video().GetStats();
    EXPECT_EQ(stats.loadRequests, 3);
    EXPECT_EQ(stats.loadsIgnored, 2);
    EXPECT_EQ(stats.loaded, 1);
    EXPECT_EQ(stats.shows, 1);
    EXPECT_EQ(stats.showsIgnored, 2);
    // The unit id is recorded even for a request that is ignored.
    EXPECT_EQ(s.ads.Video().LastAdUnitId(), "third");
    EXPECT_EQ(s.ads.AppId(), "test-app");
}

TEST(LocalAdvertisingTest, FailModeFailsEveryLoadAfterItsLatency) {
    AdSession s(AdMode::Fail, 3);
    // Like the wrapper: a failed load is asked for again.
    s.video.AddFailedToLoad([&](const std::string&) { s.video.LoadAd({}, "unit"); });
    s.video.LoadAd({}, "unit");
    s.RunUntil([] { return false; }, 20.0);
    EXPECT_FALSE(s.video.IsLoaded());
    EXPECT_EQ(s.Count("loaded"), 0);
    // One failure per second of latency, the retry counting from the failure's frame.
    EXPECT_GE(s.Count("failed:Network Error"), 19);
    // 20 seconds are about 1200 frames. Rounding can make a retry take 61 frames instead of 60,
    // and 1200 / 61 still leaves 19 failures.
    EXPECT_LE(s.Count("failed:Network Error"), 20);
    EXPECT_EQ(s.Log().front(),
              "failed:Network Error@" + std::to_string(FrameReaching(0.0, 0, 1.0)));
}

TEST(LocalAdvertisingTest, NoneModeNeverLoadsNorRaisesAnything) {
    AdSession s(AdMode::None, 4);
    s.video.LoadAd({}, "unit");
    // Ten simulated minutes, far beyond the load times of the other modes.
    s.RunUntil([] { return false; }, 600.0);
    s.video.Show();
    s.Frame();
    EXPECT_FALSE(s.video.IsLoaded());
    EXPECT_FALSE(s.ads.IsShowing());
    EXPECT_TRUE(s.Log().empty());
}

TEST(LocalAdvertisingTest, SlowModeLoadsWithinItsLatencyAndSometimesFails) {
    std::set<std::string> outcomes;
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        AdSession s(AdMode::Slow, seed);
        // The request is made after frame 1, so a load of 2 to 4 seconds ends between frame 121
        // and frame 241. The upper bound of 242 allows one frame for rounding.
        s.Frame();
        s.video.LoadAd({}, "unit");
        ASSERT_TRUE(s.RunUntil([&] { return !s.Log().empty(); }, 5.0)) << seed;
        const std::string first = s.Log().front();
        // Takes the frame number out of the log line: "loaded@130" gives 130.
        const int at = std::stoi(first.substr(first.find('@') + 1));
        EXPECT_GE(at, 1 + 2 * 60) << first;
        EXPECT_LE(at, 2 + 4 * 60) << first;
        outcomes.insert(first.substr(0, first.find('@')));
    }
    // With a failure chance of 0.25, the 40 seeds together must show both outcomes.
    EXPECT_EQ(outcomes, (std::set<std::string>{"loaded", "failed:No fill"}));
}

// A wrapper-like client for a while: reload after every close and failure, show as soon
// as a video is ready. Returns the event log.
std::vector<std::string> PlayFor(AdMode mode, std::uint64_t seed, double seconds,
                                 AdsConfig config = TestConfig()) {
    AdSession s(mode, seed, std::move(config));
    s.video.AddClosed([&] { s.video.LoadAd({}, "unit"); });
    s.video.AddFailedToLoad([&](const std::string&) { s.video.LoadAd({}, "unit"); });
    s.video.LoadAd({}, "unit");
    s.RunUntil(
        [&] {
            // Checked after each frame, so a video is shown before the next pump.
            if (s.video.IsLoaded()) {
                s.video.Show();
            }
            return false;
        },
        seconds);
    return s.Log();
}

TEST(LocalAdvertisingTest, TheSameSeedPlaysTheSameSession) {
    AdsConfig joinedOnly = TestConfig();
    // A reward on a thread that is not joined lands whenever the system schedules it, which would
    // make two logs with the same seed differ. With this at zero the log can be compared line by
    // line.
    joinedOnly.flakyRewardOtherThread = 0.0;
    for (AdMode mode : {AdMode::Ready, AdMode::Slow, AdMode::Flaky}) {
        SCOPED_TRACE(AdModeName(mode));
        const auto a = PlayFor(mode, 77, 60.0, joinedOnly);
        EXPECT_EQ(a, PlayFor(mode, 77, 60.0, joinedOnly));
        EXPECT_GT(a.size(), 10u);
        // Ready mode has a fixed load time and no failures in this configuration, so another seed
        // need not change its log.
        if (mode != AdMode::Ready) {
            EXPECT_NE(a, PlayFor(mode, 78, 60.0, joinedOnly)) << "the seed matters";
        }
    }
}

TEST(LocalAdvertisingTest, FlakyModeMisbehavesInEveryWayAndNeverBreaks) {
    int twice = 0;
    int afterClose = 0;
    int never = 0;
    int failures = 0;
    int selfRemovedTotal = 0;
    for (std::uint64_t seed = 0; seed < 120; ++seed) {
        // Declared before the session, so it outlives the handlers that count into it.
        std::atomic<int> selfRemoved{0};
        AdSession s(AdMode::Flaky, seed);
        // Handlers that remove and add handlers from inside a raise, as the wrapper does.
        s.video.AddClosed([&] {
            s.video.LoadAd({}, "unit");
            // The handler needs its own id, which is known only once AddRewarded has returned. The
            // shared pointer keeps the place for it alive, and the atomic allows a reward thread
            // to read it.
            auto id = std::make_shared<std::atomic<RewardedVideoAd::HandlerId>>(0);
            *id = s.video.AddRewarded([&s, &selfRemoved, id] {
                // The handler is still running while it removes itself, so RemoveHandler must not
                // wait for this very call to finish.
                s.video.RemoveHandler(*id);
                ++selfRemoved;
            });
        });
        s.video.AddFailedToLoad([&](const std::string&) { s.video.LoadAd({}, "unit"); });
        s.video.LoadAd({}, "unit");
        s.RunUntil(
            [&] {
                if (s.video.IsLoaded()) {
                    s.video.Show();
                }
                return false;
            },
            30.0);
        // The last Show may have come after the final frame, leaving both its opening and its
        // close to be raised. The counters below match only once both are done.
        s.ads.Pump(s.now + 1000.0);  // finish what is under way
        s.ads.Pump(s.now + 1000.0);

        const auto stats = s.ads.Video().GetStats();
        ASSERT_EQ(stats.opened, stats.shows) << seed;
        ASSERT_EQ(stats.closed, stats.shows) << seed;
        ASSERT_LE(stats.rewarded, 2 * stats.shows) << seed;
        failures += stats.failedToLoad;
        selfRemovedTotal += selfRemoved;

        // Per video: rewards between its opening and the next opening.
        const auto log = s.Log();
        int rewardsThisVideo = 0;
        bool closed = false;
        bool seenOpening = false;
        // Books the video that just ended. Lines before the first opening belong to no video and
        // are skipped.
        const auto finishVideo = [&] {
            if (!seenOpening) {
                return;
            }
            twice += rewardsThisVideo == 2 ? 1 : 0;
            never += rewardsThisVideo == 0 ? 1 : 0;
        };
        for (const auto& line : log) {
            if (line.rfind("opening", 0) == 0) {
                finishVideo();
                seenOpening = true;
                rewardsThisVideo = 0;
                closed = false;
            } else if (line.rfind("rewarded", 0) == 0) {
                ++rewardsThisVideo;
                // For example, opening, rewarded, closed, rewarded adds one to afterClose here and
                // one to twice when the video is booked.
                afterClose += closed ? 1 : 0;
            } else if (line.rfind("closed", 0) == 0) {
                closed = true;
            }
        }
        // No further opening follows the last video, so it is booked here.
        finishVideo();
    }
    // A single session need not show each misbehaviour; only the sums over 120 seeds must.
    EXPECT_GT(twice, 0);
    EXPECT_GT(afterClose, 0);
    EXPECT_GT(never, 0);
    EXPECT_GT(failures, 0);
    EXPECT_GT(selfRemovedTotal, 0);
}

TEST(LocalAdvertisingTest, ARemovedHandlerIsNeverCalledAfterRemoveHandlerReturns) {
    AdsConfig c = TestConfig();
    // Loads take no time and do not fail, so the first pump at 1.0 has a video ready. Shown then,
    // it lasts 5 seconds and is over by the pump at 10.0.
    c.flaky = {0.0, 0.0, 0.0};
    c.flakyRewardTwice = 0.0;
    c.flakyRewardAfterClose = 0.0;
    c.flakyRewardNever = 0.0;
    c.flakyRewardOtherThread = 1.0;  // every reward on a thread nobody waits for
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        LocalAdvertising ads(AdMode::Flaky, c, seed);
        RewardedVideoAd& video = ads.SharedRewardedVideo();
        std::atomic<int> started{0};
        std::atomic<int> finished{0};
        const auto id = video.AddRewarded([&] {
            ++started;
            // Keeps the handler running long enough for a removal to fall in the middle of it.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ++finished;
        });
        video.LoadAd({}, "unit");
        ads.Pump(1.0);
        video.Show();
        ads.Pump(10.0);  // the video ends; its reward is on its way on a stray thread
        // Odd seeds remove the handler at once; even seeds wait 0 to 6 milliseconds, on both sides
        // of the handler's 5. The removal can thus come before, during or after the call.
        if (seed % 2 == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(seed % 7));
        }
        video.RemoveHandler(id);
        // Read after the removal: the count is 0 or 1 depending on the race, but it must equal
        // finished and must not grow.
        const int startedAtRemoval = started;
        EXPECT_EQ(finished.load(), startedAtRemoval) << "a handler was still running";
        ads.Pump(11.0);  // joins the stray thread
        EXPECT_EQ(started.load(), startedAtRemoval) << "called after its removal";
        // Counts the reward itself, so it is 1 even if the handler was removed before it could
        // run.
        EXPECT_EQ(ads.Video().GetStats().rewarded, 1);
    }
}

}  // namespace
