/*
 * Keeps a video loaded and turns SDK callbacks into game events. Start polls until the SDK is up,
 * then Request loads a video; a failure waits and requests again, a close requests the next one.
 * Show attaches fresh handlers, arms m_Handover and plays. The rewarded handler only reports to
 * m_Handover, and the loop begun in OnEnable takes the reward at a fixed step and raises it.
 */
#include "toolkit/Admob/AdmobRewardedVideo.h"

#include "platform/routine/Waits.h"
#include "platform/services/Services.h"
#include "toolkit/Admob/AdmobDefaultAds.h"
#include "toolkit/Admob/AdmobInitializer.h"
#include "toolkit/Admob/AdmobTestDevices.h"
#include "toolkit/DebugLog.h"

namespace Talbrook::Admob {

bool AdmobRewardedVideo::IsReady() const {
    return m_RewardBasedVideo && m_RewardBasedVideo->IsLoaded();
}

void AdmobRewardedVideo::OnEnable() {
    // Deactivation ends the loop; it must be there whenever the placement can be rewarded.
    if (!m_RewardLoop.IsRunning()) {
        m_RewardLoop = StartCoroutine(WaitForThreadSafe());
    }
}

void AdmobRewardedVideo::Start() {
    StartCoroutine(WaitForSdk());
}

engine::Routine AdmobRewardedVideo::WaitForSdk() {
    // Polling makes the start order of this component and AdmobInitializer irrelevant.
    while (!AdmobInitializer::IsInitialized()) {
        co_await engine::NextFrame();
    }
    m_RewardBasedVideo = &engine::Services::Ads().SharedRewardedVideo();
    Request();
}

void AdmobRewardedVideo::LogNotInitialized() {
    DebugLog::LogError(
        "The ad service is not initialised: add an AdmobInitializer component to the scene");
}

void AdmobRewardedVideo::Request() {
    if (!AdmobInitializer::IsInitialized()) {
        LogNotInitialized();
        return;
    }
    if (!m_RewardBasedVideo) {
        return;
    }
    std::string adUnitId = m_AdUnitId.Android();
    // With test ads on but no default asset, the placement's own unit id stays in use.
    if (AdmobInitializer::UseTestAds() && AdmobDefaultAds::Instance()) {
        adUnitId = AdmobDefaultAds::RewardedVideo();
    }
    engine::AdRequestBuilder builder;
    if (AdmobInitializer::UseTestDevices()) {
        for (const std::string& device : AdmobTestDevices::TestDevices()) {
            builder.AddTestDevice(device);
        }
    }
    m_RewardBasedVideo->LoadAd(builder.Build(), adUnitId);

    // Request can run again while handlers of an earlier load are still attached; dropping them
    // first keeps one of each.
    RemoveSdkHandler(m_LoadedHandler);
    RemoveSdkHandler(m_FailedHandler);
    m_LoadedHandler = m_RewardBasedVideo->AddLoaded([this] { HandleOnAdLoaded(); });
    m_FailedHandler = m_RewardBasedVideo->AddFailedToLoad(
        [this](const std::string& message) { HandleOnAdFailedToLoad(message); });
}

void AdmobRewardedVideo::HandleOnAdLoaded() {
    DebugLog::Log("Rewarded Video Ad Loaded");
    RemoveSdkHandler(m_LoadedHandler);
    RemoveSdkHandler(m_FailedHandler);
}

void AdmobRewardedVideo::HandleOnAdFailedToLoad(const std::string& message) {
    DebugLog::Log("Rewarded Video Failed To Load " + message);
    RemoveSdkHandler(m_LoadedHandler);
    RemoveSdkHandler(m_FailedHandler);
    StartCoroutine(WaitAndTryRequestAgain());
}

engine::Routine AdmobRewardedVideo::WaitAndTryRequestAgain() {
    co_await engine::WaitForSeconds(m_TimeToTryAgain);
    Request();
}

void AdmobRewardedVideo::Show() {
    if (!AdmobInitializer::IsInitialized()) {
        LogNotInitialized();
        return;
    }
    if (!IsReady()) {
        DebugLog::LogError(
            "Ad not ready yet. Please call AdmobRewardedVideo.IsLoaded before calling Show() "
            "method.");
        return;
    }
    RemoveSdkHandler(m_ClosedHandler);
    RemoveSdkHandler(m_OpeningHandler);
    RemoveSdkHandler(m_RewardedHandler);
    m_ClosedHandler = m_RewardBasedVideo->AddClosed([this] { HandleOnAdClosed(); });
    m_OpeningHandler = m_RewardBasedVideo->AddOpening([this] { HandleOnAdOpening(); });
    // May run on the SDK's thread, possibly after this placement is gone: it touches the
    // shared hand-over only.
    m_RewardedHandler =
        m_RewardBasedVideo->AddRewarded([handover = m_Handover] { handover->Report(); });
    // Arming comes before Show so that a report made during the call counts for this show. For the
    // second show of the process m_Armed becomes 2; the first report lifts m_Credited to 2 and
    // adds one pending reward, a second finds 2 == 2 and changes nothing.
    m_Handover->Arm();
    m_RewardBasedVideo->Show();
}

void AdmobRewardedVideo::HandleOnAdOpening() {
    OnAdOpening.Raise();
    RemoveSdkHandler(m_OpeningHandler);
}

void AdmobRewardedVideo::HandleOnAdClosed() {
    OnAdClosed.Raise();
    RemoveSdkHandler(m_ClosedHandler);
    Request();
}

engine::Routine AdmobRewardedVideo::WaitForThreadSafe() {
    // The SDK's thread cannot start routines, so this one waits at every fixed step for
    // a reward handed over since the last one.
    while (true) {
        co_await engine::WaitForFixedStep();
        // Drains instead of taking one: two shows credited between steps raise two rewards.
        while (m_Handover->Take()) {
            RaiseReward();
        }
    }
}

void AdmobRewardedVideo::RaiseReward() {
    // Taken off first, so a listener that shows the next video keeps that video's
    // handler; and only once the latest show is paid, or its reward would be lost.
    if (m_Handover->LastShowCredited()) {
        // Example: show 1 is credited and show 2 armed before this step. m_Credited is 1 and
        // m_Armed 2, so the handler stays for show 2.
        RemoveSdkHandler(m_RewardedHandler);
    }
    OnAdRewarded.Raise();
    m_OnRewarded.Invoke();
}

void AdmobRewardedVideo::RemoveSdkHandler(engine::RewardedVideoAd::HandlerId& id) {
    if (id != 0 && m_RewardBasedVideo) {
        m_RewardBasedVideo->RemoveHandler(id);
    }
    // Clearing the id makes a second call do nothing, also when no SDK object is set.
    id = 0;
}

void AdmobRewardedVideo::OnDestroy() {
    if (!m_RewardBasedVideo) {
        return;
    }
    // The SDK object is shared and not owned here; the lambdas that capture this must be off it
    // before the placement goes.
    RemoveSdkHandler(m_LoadedHandler);
    RemoveSdkHandler(m_FailedHandler);
    RemoveSdkHandler(m_OpeningHandler);
    RemoveSdkHandler(m_ClosedHandler);
    RemoveSdkHandler(m_RewardedHandler);
}

}  // namespace Talbrook::Admob
