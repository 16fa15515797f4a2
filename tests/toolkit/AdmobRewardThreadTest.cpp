// The reward reaches the game on its main loop even though the SDK reports it on other
// threads. Meant to be run under ThreadSanitizer too: the game-side counters below are
// plain integers read by the main thread between frames, so a reward delivered on an SDK
// thread would show up as a data race, not only as a wrong count.

#include "AdmobTestScene.h"
#include "platform/services/AdHandlerList.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace dashfall {
namespace {

// An SDK whose rewards come from threads of its own, several at once, while the game
// loop runs; nobody waits for them until the test joins them. Loads and closes are
// played by the test on the main thread.
class ThreadedRewardedVideo : public engine::RewardedVideoAd {
public:
    ~ThreadedRewardedVideo() override { Join(); }

    int threadsPerShow = 2;
    int reportsPerThread = 2;

    void LoadAd(const engine::AdRequest&, const std::string&) override {}
    bool IsLoaded() const override { return m_Loaded.load(); }
    void Show() override {
        if (!m_Loaded.exchange(false)) {
            return;
        }
        for (int t = 0; t < threadsPerShow; ++t) {
            // Each thread takes the handlers once and then reports without touching
            // anything the main thread locks, so a hand-over that let the game's code run
            // here would leave nothing ordering it before the main thread's reads.
            std::vector<Handler> handlers = Handlers(engine::AdHandlerList::Event::Rewarded);
            m_Threads.emplace_back([this, handlers = std::move(handlers)] {
                std::this_thread::yield();
                for (int i = 0; i < reportsPerThread; ++i) {
                    ++m_RewardsRaised;
                    for (const Handler& h : handlers) {
                        h();
                    }
                    std::this_thread::yield();
                }
            });
        }
    }
    HandlerId AddLoaded(Handler h) override { return Add(engine::AdHandlerList::Event::Loaded, h); }
    HandlerId AddFailedToLoad(FailHandler h) override {
        std::lock_guard lock(m_Mutex);
        return m_Handlers.AddFailed(std::move(h));
    }
    HandlerId AddOpening(Handler h) override {
        return Add(engine::AdHandlerList::Event::Opening, h);
    }
    HandlerId AddRewarded(Handler h) override {
        return Add(engine::AdHandlerList::Event::Rewarded, h);
    }
    HandlerId AddClosed(Handler h) override { return Add(engine::AdHandlerList::Event::Closed, h); }
    void RemoveHandler(HandlerId id) override {
        std::lock_guard lock(m_Mutex);
        m_Handlers.Remove(id);
    }

    /// Main thread.
    void SimulateLoaded() {
        m_Loaded = true;
        Raise(engine::AdHandlerList::Event::Loaded);
    }
    void SimulateClosed() { Raise(engine::AdHandlerList::Event::Closed); }
    void Join() {
        for (std::thread& t : m_Threads) {
            t.join();
        }
        m_Threads.clear();
    }
    int Raised() const { return m_RewardsRaised.load(); }

private:
    HandlerId Add(engine::AdHandlerList::Event e, Handler h) {
        std::lock_guard lock(m_Mutex);
        return m_Handlers.Add(e, std::move(h));
    }
    std::vector<Handler> Handlers(engine::AdHandlerList::Event e) {
        std::lock_guard lock(m_Mutex);
        std::vector<Handler> handlers;
        for (const HandlerId id : m_Handlers.Ids(e)) {
            if (Handler h = m_Handlers.Find(id)) {
                handlers.push_back(std::move(h));
            }
        }
        return handlers;
    }
    void Raise(engine::AdHandlerList::Event e) {
        for (const Handler& h : Handlers(e)) {
            h();
        }
    }

    mutable std::mutex m_Mutex;
    engine::AdHandlerList m_Handlers;
    std::atomic<bool> m_Loaded{false};
    std::atomic<int> m_RewardsRaised{0};
    std::vector<std::thread> m_Threads;
};

class ThreadedAdvertising : public engine::Advertising {
public:
    void Initialize(const std::string&) override {}
    engine::RewardedVideoAd& SharedRewardedVideo() override { return video; }
    ThreadedRewardedVideo video;
};

class AdmobRewardThreadTest : public testing::AdmobTestScene {
protected:
    void UseThreadedAds() {
        engine::Services::InstallAds(&threaded);
        sdk = &threaded.video;
    }
    /// Counts a grant; the counters are plain on purpose (see the top of the file).
    void Grant() {
        ++grants;
        if (std::this_thread::get_id() != mainThread) {
            ++grantsOffMain;
        }
    }

    ThreadedAdvertising threaded;
    const std::thread::id mainThread = std::this_thread::get_id();
    int grants = 0;
    int grantsOffMain = 0;
    int sceneGrants = 0;
};

TEST_F(AdmobRewardThreadTest, RewardsFromSeveralSdkThreadsAtOncePayOnceOnTheMainLoop) {
    UseThreadedAds();
    AddInitializer();
    Placement& video = AddPlacement("a");
    Tick();
    video.OnAdRewarded.Add(this, [this] { Grant(); });
    video.m_OnRewarded.AddListener([this] { ++sceneGrants; });

    constexpr int kShows = 150;
    for (int show = 0; show < kShows; ++show) {
        threaded.video.SimulateLoaded();
        ASSERT_TRUE(video.IsReady());
        const int before = grants;
        video.Show();
        // The game loop runs on while the SDK threads report.
        for (int frame = 0; frame < 4; ++frame) {
            Tick();
            EXPECT_LE(grants - before, 1) << "show " << show;
        }
        threaded.video.Join();
        threaded.video.SimulateClosed();
        Tick(2);
        EXPECT_EQ(grants - before, 1) << "show " << show;
    }
    EXPECT_EQ(grants, kShows);
    EXPECT_EQ(sceneGrants, kShows);
    EXPECT_EQ(grantsOffMain, 0);
    EXPECT_EQ(threaded.video.Raised(), kShows * 4);
}

TEST_F(AdmobRewardThreadTest, TheLocalServicesStrayThreadRewardsPayOnceOnTheMainLoop) {
    engine::AdsConfig config;
    config.videoSeconds = 0.5;
    config.flaky = {0.05, 0.2, 0.0};
    config.flakyRewardTwice = 0.0;
    config.flakyRewardAfterClose = 0.0;
    config.flakyRewardNever = 0.0;
    config.flakyRewardOtherThread = 1.0;
    engine::LocalAdvertising& ads = UseLocalAds(engine::AdMode::Flaky, config, 7);
    AddInitializer();
    Placement& video = AddPlacement("a");
    Tick();
    video.OnAdRewarded.Add(this, [this] { Grant(); });

    constexpr int kShows = 40;
    for (int show = 0; show < kShows; ++show) {
        for (int i = 0; i < 600 && !video.IsReady(); ++i) {
            Tick();
        }
        ASSERT_TRUE(video.IsReady()) << "show " << show;
        const int before = grants;
        video.Show();
        for (int i = 0; i < 600 && (ads.IsShowing() || grants == before); ++i) {
            Tick();
        }
        Tick(3);
        EXPECT_EQ(grants - before, 1) << "show " << show;
    }
    EXPECT_EQ(ads.Video().GetStats().rewarded, kShows);
    EXPECT_EQ(grantsOffMain, 0);
}

}  // namespace
}  // namespace dashfall
