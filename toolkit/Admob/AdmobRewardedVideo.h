#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/services/Advertising.h"
#include "toolkit/Admob/AdEvent.h"
#include "toolkit/Admob/AdmobPlatform.h"
#include "toolkit/Admob/RewardHandover.h"
#include "toolkit/Admob/RewardedVideoEvent.h"

#include <memory>
#include <string>

namespace Talbrook::Admob {

/// One rewarded-video placement. Keeps a video loaded in the SDK's one shared
/// rewarded-video object (a failed load is asked for again every m_TimeToTryAgain
/// seconds of game time, without limit), shows it on request and reports opening,
/// closing and the reward through its events.
///
/// The SDK may report the reward on another thread, twice, after the close or never.
/// Its rewarded handler only marks the reward (RewardHandover); the game gets it on the
/// next fixed step of the game loop, at most once per shown video. The other SDK
/// handlers run where the SDK raises them (the main loop, for the SDKs of this game).
class AdmobRewardedVideo : public engine::Component {
public:
    /// The video opened.
    AdEvent OnAdOpening;
    /// The video was closed.
    AdEvent OnAdClosed;
    /// The viewer earned the reward; always raised from the game loop.
    AdEvent OnAdRewarded;
    /// Name of the placement (scene).
    std::string m_Alias;
    /// The placement's ad unit id (scene).
    AdmobPlatform m_AdUnitId;
    /// The SDK's shared rewarded-video object; null until the SDK is initialised.
    engine::RewardedVideoAd* m_RewardBasedVideo = nullptr;
    /// Seconds of game time before a failed load is asked for again.
    float m_TimeToTryAgain = 5.0f;
    /// Scene listeners, raised right after OnAdRewarded.
    RewardedVideoEvent m_OnRewarded;

    const std::string& Alias() const { return m_Alias; }
    /// The SDK object is there and holds a loaded video.
    bool IsReady() const;
    /// Plays the loaded video; logs an error and does nothing else when there is none.
    void Show();

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine WaitForSdk();
    void Request();
    engine::Routine WaitAndTryRequestAgain();
    engine::Routine WaitForThreadSafe();

    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& message);
    void HandleOnAdOpening();
    void HandleOnAdClosed();
    void RaiseReward();

    /// Removes the handler of that id from the SDK object, if any, and clears the id.
    void RemoveSdkHandler(engine::RewardedVideoAd::HandlerId& id);
    static void LogNotInitialized();

    // The handlers this placement holds on the SDK object (0: none). A handler is never
    // added twice: a duplicate would run twice per event.
    engine::RewardedVideoAd::HandlerId m_LoadedHandler = 0;
    engine::RewardedVideoAd::HandlerId m_FailedHandler = 0;
    engine::RewardedVideoAd::HandlerId m_OpeningHandler = 0;
    engine::RewardedVideoAd::HandlerId m_ClosedHandler = 0;
    engine::RewardedVideoAd::HandlerId m_RewardedHandler = 0;
    /// Shared with the SDK's rewarded handler, which may outlive a late call.
    std::shared_ptr<RewardHandover> m_Handover = std::make_shared<RewardHandover>();
    engine::RoutineHandle m_RewardLoop;
};

}  // namespace Talbrook::Admob
