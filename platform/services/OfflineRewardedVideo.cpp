/*
 * Plays a rewarded video from memory: LoadAd and Show only record what was asked, and the Simulate
 * methods change the loaded flag and call the registered handlers. The flag is set by
 * SimulateLoaded and cleared by a failed load, a show or a close. A full run is therefore LoadAd,
 * SimulateLoaded, Show, then the opening, rewarded and closed events as the test chooses.
 */
#include "platform/services/OfflineRewardedVideo.h"

namespace engine {

void OfflineRewardedVideo::LoadAd(const AdRequest& request, const std::string& adUnitId) {
    loadCalls.push_back(LoadCall{request, adUnitId});
}

void OfflineRewardedVideo::Show() {
    ++showCalls;
    // Clearing the flag makes one load good for one counted show; a second Show raises showCalls
    // only.
    if (m_Loaded) {
        ++showsWithVideo;
        m_Loaded = false;
    }
}

RewardedVideoAd::HandlerId OfflineRewardedVideo::AddLoaded(Handler h) {
    return m_Handlers.Add(AdHandlerList::Event::Loaded, std::move(h));
}

RewardedVideoAd::HandlerId OfflineRewardedVideo::AddFailedToLoad(FailHandler h) {
    return m_Handlers.AddFailed(std::move(h));
}

RewardedVideoAd::HandlerId OfflineRewardedVideo::AddOpening(Handler h) {
    return m_Handlers.Add(AdHandlerList::Event::Opening, std::move(h));
}

RewardedVideoAd::HandlerId OfflineRewardedVideo::AddRewarded(Handler h) {
    return m_Handlers.Add(AdHandlerList::Event::Rewarded, std::move(h));
}

RewardedVideoAd::HandlerId OfflineRewardedVideo::AddClosed(Handler h) {
    return m_Handlers.Add(AdHandlerList::Event::Closed, std::move(h));
}

void OfflineRewardedVideo::Raise(AdHandlerList::Event event) {
    for (const HandlerId id : m_Handlers.Ids(event)) {
        // Looked up again each time: an earlier handler may have removed this one.
        const Handler handler = m_Handlers.Find(id);
        // The handler is held in a local object, so it stays alive even if it removes itself while
        // running.
        if (handler) {
            handler();
        }
    }
}

void OfflineRewardedVideo::SimulateLoaded() {
    m_Loaded = true;
    Raise(AdHandlerList::Event::Loaded);
}

void OfflineRewardedVideo::SimulateFailedToLoad(const std::string& message) {
    m_Loaded = false;
    for (const HandlerId id : m_Handlers.Ids(AdHandlerList::Event::FailedToLoad)) {
        const FailHandler handler = m_Handlers.FindFailed(id);
        if (handler) {
            handler(message);
        }
    }
}

void OfflineRewardedVideo::SimulateOpening() {
    Raise(AdHandlerList::Event::Opening);
}

void OfflineRewardedVideo::SimulateRewarded() {
    Raise(AdHandlerList::Event::Rewarded);
}

void OfflineRewardedVideo::SimulateClosed() {
    // Cleared before the event so that a closed handler already sees IsLoaded as false.
    m_Loaded = false;
    Raise(AdHandlerList::Event::Closed);
}

}  // namespace engine
