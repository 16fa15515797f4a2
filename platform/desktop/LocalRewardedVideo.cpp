/*
 * Simulates a rewarded video: LoadAd, Show and CloseVideo only record state and due times under
 * m_Mutex, and Pump later turns whatever is due into events for the registered handlers. Pump
 * collects those events as a list of steps while it holds the lock and raises them after letting
 * go, so a handler can call back into the object. Raise notes each running handler in m_InFlight,
 * and RemoveHandler waits on that list through m_HandlerDone. Nothing loads, opens or closes
 * unless Pump keeps being called.
 */
#include "platform/desktop/LocalRewardedVideo.h"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {

constexpr const char* kFlakyMessages[] = {"No fill", "Network Error", "Internal error", "Timeout"};

}  // namespace

LocalRewardedVideo::LocalRewardedVideo(AdMode mode, AdsConfig config, std::uint64_t seed)
    : m_Mode(mode), m_Config(config), m_Random(seed ^ 0x9E3779B97F4A7C15ULL) {}

LocalRewardedVideo::~LocalRewardedVideo() {
    JoinStrayThreads();
}

// Advances m_Random without locking, so the caller must hold m_Mutex.
double LocalRewardedVideo::NextUnit() {
    // SplitMix64: the same draws on every machine, apart from the game's own random source.
    std::uint64_t z = (m_Random += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // Keeps the top 53 bits, as many as a double holds exactly, so the result is at least 0 and
    // always below 1.
    return static_cast<double>(z >> 11) * 0x1.0p-53;
}

void LocalRewardedVideo::LoadAd(const AdRequest& request, const std::string& adUnitId) {
    std::lock_guard lock(m_Mutex);
    ++m_Stats.loadRequests;
    m_LastRequest = request;
    m_LastAdUnitId = adUnitId;
    if (m_Load != LoadState::Empty) {
        // Real SDKs keep the pending load or the video they hold.
        ++m_Stats.loadsIgnored;
        return;
    }
    m_Load = LoadState::Loading;
    if (m_Mode == AdMode::None) {
        // A due time that is never reached: the load stays pending, and later LoadAd calls are
        // ignored.
        m_LoadDue = 1e300;
        return;
    }
    const AdModeTiming& t = m_Config.Timing(m_Mode);
    // With a range of 1 to 3 seconds and a draw of 0.25, the load is due 1.5 seconds after the
    // last Pump time. The order of the draws matters: moving one changes every later outcome for
    // the same seed.
    m_LoadDue = m_Now + t.loadSecondsMin + (t.loadSecondsMax - t.loadSecondsMin) * NextUnit();
    switch (m_Mode) {
        case AdMode::Fail:
            m_LoadFails = true;
            m_FailMessage = "Network Error";
            break;
        case AdMode::Flaky: {
            m_LoadFails = NextUnit() < t.failChance;
            // Drawn even when the load will succeed, so a flaky load always uses three draws. A
            // draw of 0.6 gives 2.4, cut to index 2, "Internal error".
            const auto pick = static_cast<std::size_t>(NextUnit() * std::size(kFlakyMessages));
            m_FailMessage = kFlakyMessages[std::min(pick, std::size(kFlakyMessages) - 1)];
            break;
        }
        default:
            m_LoadFails = NextUnit() < t.failChance;
            m_FailMessage = "No fill";
    }
}

bool LocalRewardedVideo::IsLoaded() const {
    std::lock_guard lock(m_Mutex);
    return m_Load == LoadState::Loaded;
}

void LocalRewardedVideo::Show() {
    std::lock_guard lock(m_Mutex);
    // A second Show during a video leaves an already loaded next video untouched.
    if (m_Load != LoadState::Loaded || m_Showing) {
        ++m_Stats.showsIgnored;
        return;
    }
    ++m_Stats.shows;
    // The video is used up as it starts, so the next one can be loaded while this one plays.
    m_Load = LoadState::Empty;
    m_Showing = true;
    m_OpeningDue = true;
    m_CloseRequested = false;
    m_VideoEnd = m_Now + m_Config.videoSeconds;
    m_ShowMisbehaviour = Misbehaviour::None;
    if (m_Mode == AdMode::Flaky) {
        const double u = NextUnit();
        // The chances are stacked into ranges on one draw. With 0.1, 0.2, 0.1 and 0.1 the edges
        // are 0.1, 0.3, 0.4 and 0.5: a draw of 0.25 rewards after the close, and 0.7 behaves
        // normally.
        double edge = m_Config.flakyRewardTwice;
        if (u < edge) {
            m_ShowMisbehaviour = Misbehaviour::RewardTwice;
        } else if (u < (edge += m_Config.flakyRewardAfterClose)) {
            m_ShowMisbehaviour = Misbehaviour::RewardAfterClose;
        } else if (u < (edge += m_Config.flakyRewardNever)) {
            m_ShowMisbehaviour = Misbehaviour::RewardNever;
        } else if (u < (edge += m_Config.flakyRewardOtherThread)) {
            m_ShowMisbehaviour = Misbehaviour::RewardOtherThread;
        }
        m_AsyncDelay = 0.02 * NextUnit();
    }
}

void LocalRewardedVideo::CloseVideo() {
    std::lock_guard lock(m_Mutex);
    if (m_Showing) {
        m_CloseRequested = true;
    }
}

bool LocalRewardedVideo::IsShowing() const {
    std::lock_guard lock(m_Mutex);
    return m_Showing;
}

double LocalRewardedVideo::RemainingVideoSeconds() const {
    std::lock_guard lock(m_Mutex);
    return m_Showing ? std::max(0.0, m_VideoEnd - m_Now) : 0.0;
}

LocalRewardedVideo::Stats LocalRewardedVideo::GetStats() const {
    std::lock_guard lock(m_Mutex);
    return m_Stats;
}

std::string LocalRewardedVideo::LastAdUnitId() const {
    std::lock_guard lock(m_Mutex);
    return m_LastAdUnitId;
}

AdRequest LocalRewardedVideo::LastRequest() const {
    std::lock_guard lock(m_Mutex);
    return m_LastRequest;
}

void LocalRewardedVideo::Pump(double realTimeSeconds) {
    // Must come before the lock is taken, since a stray thread needs m_Mutex to finish.
    JoinStrayThreads();
    std::vector<Step> steps;
    std::string failMessage;
    {
        std::lock_guard lock(m_Mutex);
        // An earlier time than the last one is ignored, so the clock never runs backwards.
        m_Now = std::max(m_Now, realTimeSeconds);
        // Set by an earlier Pump, which has already queued the closed event, so this reward
        // arrives at least one Pump later.
        if (m_LateReward) {
            m_LateReward = false;
            steps.push_back(Step::Reward);
        }
        if (m_Load == LoadState::Loading && m_Now >= m_LoadDue) {
            if (m_LoadFails) {
                // Emptied before the event is raised, so a failure handler can call LoadAd again
                // at once.
                m_Load = LoadState::Empty;
                failMessage = m_FailMessage;
                steps.push_back(Step::FailedToLoad);
            } else {
                m_Load = LoadState::Loaded;
                steps.push_back(Step::Loaded);
            }
        }
        // Queued ahead of the closing below, so a video that opens and ends within one Pump still
        // opens first.
        if (m_Showing && m_OpeningDue) {
            m_OpeningDue = false;
            steps.push_back(Step::Opening);
        }
        if (m_Showing && (m_Now >= m_VideoEnd || m_CloseRequested)) {
            // Reaching the end wins over a close request. For a video due to end at 40, a
            // requested close pumped at 40 still earns the reward, while one pumped at 39.9 does
            // not.
            const bool watched = m_Now >= m_VideoEnd;
            m_Showing = false;
            m_CloseRequested = false;
            switch (watched ? m_ShowMisbehaviour : Misbehaviour::RewardNever) {
                case Misbehaviour::None:
                    steps.push_back(Step::Reward);
                    break;
                case Misbehaviour::RewardTwice:
                    steps.push_back(Step::RewardTwice);
                    break;
                case Misbehaviour::RewardAfterClose:
                    m_LateReward = true;
                    break;
                case Misbehaviour::RewardNever:
                    break;
                case Misbehaviour::RewardOtherThread:
                    steps.push_back(Step::RewardAsync);
                    break;
            }
            steps.push_back(Step::Closed);
        }
    }
    // Runs unlocked, with all state changes already made: an opening handler can find IsShowing()
    // false if the video also ended in this Pump.
    for (const Step step : steps) {
        switch (step) {
            case Step::Loaded:
                Raise(AdHandlerList::Event::Loaded);
                break;
            case Step::FailedToLoad:
                Raise(AdHandlerList::Event::FailedToLoad, failMessage);
                break;
            case Step::Opening:
                Raise(AdHandlerList::Event::Opening);
                break;
            case Step::Reward:
                RaiseRewardOnWorker(1);
                break;
            case Step::RewardTwice:
                RaiseRewardOnWorker(2);
                break;
            case Step::RewardAsync: {
                double delay = 0.0;
                {
                    // Held only for the read, because RaiseRewardAsync locks the same
                    // non-recursive mutex.
                    std::lock_guard lock(m_Mutex);
                    delay = m_AsyncDelay;
                }
                RaiseRewardAsync(delay);
                break;
            }
            case Step::Closed:
                Raise(AdHandlerList::Event::Closed);
                break;
        }
    }
}

void LocalRewardedVideo::RaiseRewardOnWorker(int times) {
    std::thread worker([this, times] {
        for (int i = 0; i < times; ++i) {
            Raise(AdHandlerList::Event::Rewarded);
        }
    });
    worker.join();
}

// The thread handle has to be kept, since destroying a std::thread that was not joined ends the
// program. The closed event may come before or after this reward.
void LocalRewardedVideo::RaiseRewardAsync(double delaySeconds) {
    std::thread stray([this, delaySeconds] {
        std::this_thread::sleep_for(std::chrono::duration<double>(delaySeconds));
        Raise(AdHandlerList::Event::Rewarded);
    });
    std::lock_guard lock(m_Mutex);
    m_StrayThreads.push_back(std::move(stray));
}

void LocalRewardedVideo::JoinStrayThreads() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_Mutex);
        // Taken out under the lock but joined outside it; joining while holding m_Mutex would
        // deadlock with a thread about to raise its event.
        threads.swap(m_StrayThreads);
    }
    for (auto& t : threads) {
        t.join();
    }
}

void LocalRewardedVideo::Raise(AdHandlerList::Event event, const std::string& message) {
    std::vector<HandlerId> ids;
    {
        std::lock_guard lock(m_Mutex);
        // A copy of the ids, so a handler added during this event is not called for it. The
        // counters below rise once per event, even with no handlers.
        ids = m_Handlers.Ids(event);
        switch (event) {
            case AdHandlerList::Event::Loaded:
                ++m_Stats.loaded;
                break;
            case AdHandlerList::Event::FailedToLoad:
                ++m_Stats.failedToLoad;
                break;
            case AdHandlerList::Event::Opening:
                ++m_Stats.opened;
                break;
            case AdHandlerList::Event::Rewarded:
                ++m_Stats.rewarded;
                break;
            case AdHandlerList::Event::Closed:
                ++m_Stats.closed;
                break;
        }
    }
    const std::thread::id self = std::this_thread::get_id();
    for (const HandlerId id : ids) {
        Handler handler;
        FailHandler failHandler;
        {
            // Looked up again each time: an earlier handler may have removed this one.
            std::lock_guard lock(m_Mutex);
            if (event == AdHandlerList::Event::FailedToLoad) {
                failHandler = m_Handlers.FindFailed(id);
            } else {
                handler = m_Handlers.Find(id);
            }
            if (!handler && !failHandler) {
                continue;
            }
            // Noted under the same lock as the lookup, so RemoveHandler either removes the handler
            // before it is found or sees it here and waits.
            m_InFlight.push_back(InFlight{id, self});
        }
        // Cleared even if the handler throws, or RemoveHandler would wait for ever.
        struct Done {
            LocalRewardedVideo& video;
            HandlerId id;
            std::thread::id thread;
            ~Done() {
                {
                    std::lock_guard lock(video.m_Mutex);
                    auto& list = video.m_InFlight;
                    const auto it = std::find_if(list.begin(), list.end(), [&](const InFlight& f) {
                        // The same handler can be running on two threads at once, so the id alone
                        // would not pick out this run.
                        return f.id == id && f.thread == thread;
                    });
                    if (it != list.end()) {
                        list.erase(it);
                    }
                }
                video.m_HandlerDone.notify_all();
            }
        } done{*this, id, self};
        if (failHandler) {
            failHandler(message);
        } else {
            handler();
        }
    }
}

// Reads m_InFlight without locking; the caller must hold m_Mutex. It is true for any handler on
// this thread, not just the one being removed.
bool LocalRewardedVideo::RaisingOnThisThread() const {
    const std::thread::id self = std::this_thread::get_id();
    return std::any_of(m_InFlight.begin(), m_InFlight.end(),
                       [&](const InFlight& f) { return f.thread == self; });
}

RewardedVideoAd::HandlerId LocalRewardedVideo::Add(AdHandlerList::Event event, Handler h) {
    std::lock_guard lock(m_Mutex);
    return m_Handlers.Add(event, std::move(h));
}

RewardedVideoAd::HandlerId LocalRewardedVideo::AddLoaded(Handler h) {
    return Add(AdHandlerList::Event::Loaded, std::move(h));
}

RewardedVideoAd::HandlerId LocalRewardedVideo::AddFailedToLoad(FailHandler h) {
    std::lock_guard lock(m_Mutex);
    return m_Handlers.AddFailed(std::move(h));
}

RewardedVideoAd::HandlerId LocalRewardedVideo::AddOpening(Handler h) {
    return Add(AdHandlerList::Event::Opening, std::move(h));
}

RewardedVideoAd::HandlerId LocalRewardedVideo::AddRewarded(Handler h) {
    return Add(AdHandlerList::Event::Rewarded, std::move(h));
}

RewardedVideoAd::HandlerId LocalRewardedVideo::AddClosed(Handler h) {
    return Add(AdHandlerList::Event::Closed, std::move(h));
}

void LocalRewardedVideo::RemoveHandler(HandlerId id) {
    std::unique_lock lock(m_Mutex);
    // Removed before any waiting, so no new run can start, even when the early return below is
    // taken.
    m_Handlers.Remove(id);
    // A caller inside a handler cannot wait: two handlers removing each other from two
    // threads would wait for each other for ever.
    if (RaisingOnThisThread()) {
        return;
    }
    const std::thread::id self = std::this_thread::get_id();
    // The wait releases m_Mutex, which the finishing handler needs to erase its entry. If a worker
    // is running handler 7, removing 7 sleeps until that run ends, while removing 8 returns at
    // once.
    m_HandlerDone.wait(lock, [&] {
        return std::none_of(m_InFlight.begin(), m_InFlight.end(),
                            [&](const InFlight& f) { return f.id == id && f.thread != self; });
    });
}

}  // namespace engine
