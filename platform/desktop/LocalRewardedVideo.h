#pragma once

#include "platform/desktop/AdsConfig.h"
#include "platform/services/AdHandlerList.h"
#include "platform/services/Advertising.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

/// The shared rewarded-video object of the local advertising stand-in.
///
/// Time is the real time handed to Pump() once per frame by the main thread, never the
/// machine's clock, so a headless run with simulated time is the same run each time.
/// Every decision (load latency, failure, misbehaviour) is drawn from its own seeded
/// source when the request or the show is made, and takes effect at the first Pump
/// whose time has reached it.
///
/// Threads: like real SDKs the rewarded event comes on a worker thread. Pump starts the
/// worker and waits for it before it returns, so the reward always lands inside that
/// Pump call and the run stays deterministic. The loaded, failed-to-load, opening and
/// closed events are raised on the thread that calls Pump. Only the flaky mode's
/// "other thread" misbehaviour raises the reward on a thread nobody waits for (it is
/// joined at the next Pump), to try the game's hand-over to its main loop.
///
/// All operations may be called from any thread, and from inside a handler. After
/// RemoveHandler returns, that handler is not running on another thread and will not
/// be called again (unless the caller is itself inside a handler). Handlers must not
/// wait for the main thread.
class LocalRewardedVideo : public RewardedVideoAd {
public:
    struct Stats {
        int loadRequests = 0;  ///< LoadAd calls
        int loadsIgnored = 0;  ///< LoadAd calls while a load was pending or a video held
        int loaded = 0;        ///< loaded events raised
        int failedToLoad = 0;  ///< failed-to-load events raised
        int shows = 0;         ///< Show calls that started a video
        int showsIgnored = 0;  ///< Show calls with no loaded video, or during one
        int opened = 0;        ///< opening events raised
        int rewarded = 0;      ///< rewarded events raised
        int closed = 0;        ///< closed events raised
    };

    LocalRewardedVideo(AdMode mode, AdsConfig config, std::uint64_t seed);
    /// Waits for any worker still raising an event.
    ~LocalRewardedVideo() override;
    LocalRewardedVideo(const LocalRewardedVideo&) = delete;
    LocalRewardedVideo& operator=(const LocalRewardedVideo&) = delete;

    void LoadAd(const AdRequest& request, const std::string& adUnitId) override;
    bool IsLoaded() const override;
    void Show() override;

    HandlerId AddLoaded(Handler h) override;
    HandlerId AddFailedToLoad(FailHandler h) override;
    HandlerId AddOpening(Handler h) override;
    HandlerId AddRewarded(Handler h) override;
    HandlerId AddClosed(Handler h) override;
    void RemoveHandler(HandlerId id) override;

    /// Main thread, once per frame: delivers every result that is due by this time.
    void Pump(double realTimeSeconds);

    /// A video is on screen (from Show until its closed event).
    bool IsShowing() const;
    /// Seconds of the video still to play; 0 when none is showing.
    double RemainingVideoSeconds() const;
    /// Length of a full video, in seconds.
    double VideoSeconds() const { return m_Config.videoSeconds; }
    /// The viewer closes the video before its end: closed at the next Pump, no reward.
    void CloseVideo();

    AdMode Mode() const { return m_Mode; }
    Stats GetStats() const;
    /// The ad unit and request of the last LoadAd call.
    std::string LastAdUnitId() const;
    AdRequest LastRequest() const;

private:
    enum class Misbehaviour { None, RewardTwice, RewardAfterClose, RewardNever, RewardOtherThread };
    enum class LoadState { Empty, Loading, Loaded };
    enum class Step { Loaded, FailedToLoad, Opening, Reward, RewardTwice, RewardAsync, Closed };
    struct InFlight {
        HandlerId id;
        std::thread::id thread;
    };

    double NextUnit();
    HandlerId Add(AdHandlerList::Event event, Handler h);
    void Raise(AdHandlerList::Event event, const std::string& message = {});
    void RaiseRewardOnWorker(int times);
    void RaiseRewardAsync(double delaySeconds);
    void JoinStrayThreads();
    bool RaisingOnThisThread() const;

    const AdMode m_Mode;
    const AdsConfig m_Config;

    mutable std::mutex m_Mutex;
    std::condition_variable m_HandlerDone;
    std::vector<InFlight> m_InFlight;
    AdHandlerList m_Handlers;
    std::vector<std::thread> m_StrayThreads;

    std::uint64_t m_Random;
    double m_Now = 0.0;
    LoadState m_Load = LoadState::Empty;
    double m_LoadDue = 0.0;
    bool m_LoadFails = false;
    std::string m_FailMessage;
    bool m_Showing = false;
    bool m_OpeningDue = false;
    bool m_CloseRequested = false;
    double m_VideoEnd = 0.0;
    Misbehaviour m_ShowMisbehaviour = Misbehaviour::None;
    double m_AsyncDelay = 0.0;
    bool m_LateReward = false;
    Stats m_Stats;
    std::string m_LastAdUnitId;
    AdRequest m_LastRequest;
};

}  // namespace engine
