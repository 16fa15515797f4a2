#include "menu/LockPanel.h"

#include "menu/MainMenu.h"
#include "menu/UpgradeScriptable.h"
#include "menu/UpgradeSlot.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Services.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "run/GameController.h"
#include "run/SaveKeys.h"
#include "screens/AudioController.h"
#include "toolkit/DebugLog.h"

#include <string>

namespace dashfall {
namespace {

// The slider fills in this many steps, whatever the frame rate.
constexpr std::int32_t kFillSteps = 50;
constexpr float kHideSeconds = 1.0f;

}  // namespace

void LockPanel::Awake() {
    m_Audio = gameObject().GetComponent<engine::AudioSource>();
}

void LockPanel::OnEnable() {
    m_ShownAfterUnlock = m_Unlocked;
}

void LockPanel::Start() {
    if (upgradeSlot && upgradeSlot->UpgradeSettings()) {
        if (const std::int32_t* first = upgradeSlot->UpgradeSettings()->PriceAt(0)) {
            m_PriceToUnlock = *first;
        }
    }
    if (panel && upgradeSlot) {
        panel->SetActive(SaveKeys::SlotLockPanel(upgradeSlot->m_KeyName).Raw() == 1);
    }
}

void LockPanel::OnPressingButton(engine::Slider* slider) {
    // One unlock per panel: a press in the second before it hides buys nothing more.
    if (m_Unlocked || !slider) {
        return;
    }
    m_Slider = slider;
    m_Slider->maxValue = static_cast<float>(m_PriceToUnlock);
    m_IsHoldingButton = true;
}

void LockPanel::OnReleaseButton(engine::Slider* slider) {
    (void)slider;
    m_IsHoldingButton = false;
    if (m_Slider) {
        m_Slider->SetValue(0.0f);
    }
}

void LockPanel::PlayClip(const std::string& clip) {
    if (m_Audio && !AudioController::IsSoundMute()) {
        m_Audio->SetClip(clip);
        m_Audio->Play();
    }
}

void LockPanel::Update() {
    // Closing the page stops the hiding routine; the panel must not stay over the slot.
    if (m_ShownAfterUnlock) {
        m_ShownAfterUnlock = false;
        if (panel) {
            panel->SetActive(false);
        }
        return;
    }
    if (m_Price) {
        m_Price->text = std::to_string(m_PriceToUnlock);
    }
    if (!m_IsHoldingButton || !m_Slider) {
        return;
    }
    // Whole steps on purpose: the remainder of price / 50 is dropped.
    const std::int32_t step = m_PriceToUnlock / kFillSteps;
    m_valueToFill = static_cast<float>(step);
    if (m_Slider->Value() + m_valueToFill < m_Slider->maxValue) {
        m_Slider->SetValue(m_Slider->Value() + m_valueToFill);
        return;
    }
    m_Slider->SetValue(m_Slider->maxValue);
    m_IsHoldingButton = false;
    if (GameController::DataCurrency < m_PriceToUnlock) {
        PlayClip(m_Fail);
        m_Slider->SetValue(0.0f);
        if (m_Animator) {
            m_Animator->SetTrigger("UnlockError");
        }
        return;
    }
    PlayClip(m_Successs);
    Unlock();
    if (m_Animator) {
        m_Animator->SetTrigger("UnlockSuccess");
    }
    m_Slider->SetValue(0.0f);
    if (m_InteractionButtonImage) {
        m_InteractionButtonImage->raycastTarget = true;
    }
    StartCoroutine(DestroyPanel());
}

void LockPanel::Unlock() {
    if (!upgradeSlot) {
        return;
    }
    UpgradeSlot& slot = *upgradeSlot;
    const std::int32_t before = slot.currentLevel;
    slot.currentLevel += 1;
    if (MainMenu* menu = MainMenu::instance) {
        menu->m_CurrentUpgrade = slot.UpgradeSettings();
        menu->m_CurrentLevel = before;
        menu->Upgrade(slot.upgradeID);
    }
    SaveKeys::SlotLevel(slot.m_KeyName).Set(slot.currentLevel);
    Talbrook::DebugLog::Log("Upgrade ID " + std::to_string(slot.upgradeID));
    GameController::DataCurrency -= m_PriceToUnlock;
    SaveKeys::DataCurrency.Set(GameController::DataCurrency);
    engine::Services::Events().ResourceEvent(engine::ResourceFlow::Sink, "data",
                                             static_cast<float>(m_PriceToUnlock), slot.m_KeyName,
                                             "level1");
    // Written at once, not when the panel hides: a menu left within that second must not
    // bring the panel back over a bought slot (and sell the first level twice).
    slot.SetIsLocked(false);
    SaveKeys::SlotLock(slot.m_KeyName).Set(false);
    SaveKeys::SlotLockPanel(slot.m_KeyName).Set(false);
    m_Unlocked = true;
}

engine::Routine LockPanel::DestroyPanel() {
    co_await engine::WaitForSeconds(kHideSeconds);
    if (panel) {
        panel->SetActive(false);
    }
}

}  // namespace dashfall
