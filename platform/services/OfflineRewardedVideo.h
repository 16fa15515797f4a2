#pragma once

#include "platform/services/AdHandlerList.h"
#include "platform/services/Advertising.h"

#include <string>
#include <vector>

namespace engine {

/// A rewarded-video object with no network behind it: a load never completes by
/// itself. Tests play the SDK's part with the Simulate operations, which raise the
/// events at once on the calling thread. A handler removed while an event is being
/// raised is not called any more in that raise.
class OfflineRewardedVideo : public RewardedVideoAd {
public:
    struct LoadCall {
        AdRequest request;
        std::string adUnitId;
    };

    void LoadAd(const AdRequest& request, const std::string& adUnitId) override;
    bool IsLoaded() const override { return m_Loaded; }
    /// Counts the call; a loaded video becomes shown (no longer loaded). Raises nothing.
    void Show() override;

    HandlerId AddLoaded(Handler h) override;
    HandlerId AddFailedToLoad(FailHandler h) override;
    HandlerId AddOpening(Handler h) override;
    HandlerId AddRewarded(Handler h) override;
    HandlerId AddClosed(Handler h) override;
    void RemoveHandler(HandlerId id) override { m_Handlers.Remove(id); }

    /// The SDK reports a finished load: the video is loaded, then the loaded event.
    void SimulateLoaded();
    void SimulateFailedToLoad(const std::string& message);
    void SimulateOpening();
    void SimulateRewarded();
    /// The video is closed: no longer loaded, then the closed event.
    void SimulateClosed();

    const AdHandlerList& Handlers() const { return m_Handlers; }
    /// Every LoadAd call, in order.
    std::vector<LoadCall> loadCalls;
    /// Show calls, and those of them that found a loaded video.
    int showCalls = 0;
    int showsWithVideo = 0;

private:
    void Raise(AdHandlerList::Event event);

    AdHandlerList m_Handlers;
    bool m_Loaded = false;
};

}  // namespace engine
