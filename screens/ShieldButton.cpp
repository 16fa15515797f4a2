/*
 * Runs the shield button from its look to the granted reward. Enabling it picks one of three
 * states: shield owned, video ready, or locked while a routine waits for a video. A press
 * subscribes GetShield to the video and shows it; the reward then locks the button, unsubscribes
 * and saves the shield. The placement is looked up afresh at each use instead of being kept.
 */
#include "screens/ShieldButton.h"

#include "platform/audio/AudioSource.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Services.h"
#include "platform/ui/Image.h"
#include "run/SaveKeys.h"
#include "screens/AudioController.h"
#include "screens/RewardedVideoController.h"
#include "toolkit/Admob/AdmobRewardedVideo.h"
#include "toolkit/DebugLog.h"

namespace dashfall {
namespace {

Talbrook::Admob::AdmobRewardedVideo* ShieldVideo() {
    return RewardedVideoController::GetRewardedVideo(RewardedVideoWrapper::VideoType::SHIELD);
}

}  // namespace

bool ShieldButton::IsVideoReady() {
    const Talbrook::Admob::AdmobRewardedVideo* video = ShieldVideo();
    return video && video->IsReady();
}

void ShieldButton::OnEnable() {
    if (SaveKeys::HaveShield.EqualsOne()) {
        InactiveButton(true);
    } else if (IsVideoReady()) {
        ActiveButton();
    } else {
        InactiveButton(false);
        m_WaitForVideo = StartCoroutine(WaitForVideoReady());
        // InactiveButton leaves the video symbol alone, so the no-video sprite is set here; with
        // an owned shield the symbol keeps the sprite it had.
        SetVideoIcon(m_VideoIconLockSprite);
    }
}

void ShieldButton::OnDestroy() {
    // A reward that comes after the button is gone must not call into it.
    if (Talbrook::Admob::AdmobRewardedVideo* video = ShieldVideo()) {
        video->OnAdRewarded.Remove<&ShieldButton::GetShield>(this);
    }
}

void ShieldButton::InactiveButton(bool haveShield) {
    SetBorder(m_BorderLockSprite);
    HaveShield = haveShield;
    ShowShieldOnIcon(haveShield);
}

void ShieldButton::ActiveButton() {
    HaveShield = false;
    SetBorder(m_BorderUnlockSprite);
    SetVideoIcon(m_VideoIconUnlockSprite);
    ShowShieldOnIcon(false);
}

engine::Routine ShieldButton::WaitForVideoReady() {
    // Ends at the first ready video and does not watch it afterwards, which is why a press checks
    // readiness again.
    while (!IsVideoReady()) {
        co_await engine::NextFrame();
    }
    ActiveButton();
}

void ShieldButton::AD_GetShieldButton() {
    // An owned shield keeps the button locked: a second one cannot be had.
    if (HaveShield || !IsVideoReady()) {
        return;
    }
    // Not null here, because IsVideoReady has just found this placement.
    Talbrook::Admob::AdmobRewardedVideo* video = ShieldVideo();
    video->OnAdRewarded.Add<&ShieldButton::GetShield>(this);
    video->Show();
}

void ShieldButton::GetShield() {
    // Comes first so that the wait is stopped and the static flag set before the rest of the
    // grant; the saved flag follows below.
    LockButton();
    if (Talbrook::Admob::AdmobRewardedVideo* video = ShieldVideo()) {
        // One subscription serves one reward; the next accepted press adds it again.
        video->OnAdRewarded.Remove<&ShieldButton::GetShield>(this);
    }
    SaveKeys::HaveShield.Set(true);
    if (m_Audio && !AudioController::IsSoundMute()) {
        m_Audio->SetClip(m_GetShieldFunfare);
        m_Audio->Play();
    }
    engine::Services::Events().DesignEvent("upgrade:shield");
}

void ShieldButton::LockButton() {
    Talbrook::DebugLog::Log("LockButton called");
    // A wait for the next video must not unlock the button over the shield just granted
    // (pressed in the frame the video became ready, before the wait saw it).
    m_WaitForVideo.Stop();
    SetBorder(m_BorderLockSprite);
    ShowShieldOnIcon(true);
    HaveShield = true;
}

void ShieldButton::UnlockButton() {
    SetBorder(m_BorderUnlockSprite);
    ShowShieldOnIcon(false);
    HaveShield = false;
}

void ShieldButton::SetBorder(const std::string& sprite) {
    if (m_ShieldButtonImage) {
        m_ShieldButtonImage->sprite = sprite;
    }
}

void ShieldButton::SetVideoIcon(const std::string& sprite) {
    if (m_VideoIcon) {
        m_VideoIcon->sprite = sprite;
    }
}

// The two icons are opposites, so one call switches both, and either may be left unset in the
// scene.
void ShieldButton::ShowShieldOnIcon(bool shieldOn) {
    if (m_Icon) {
        m_Icon->SetActive(!shieldOn);
    }
    if (m_IconShieldOn) {
        m_IconShieldOn->SetActive(shieldOn);
    }
}

}  // namespace dashfall
