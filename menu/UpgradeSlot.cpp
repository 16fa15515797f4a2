/*
 * Keeps one shop slot in step with its saved level and the player's balance. Start loads the level
 * under m_KeyName, and Update redraws price, level and colours from it each frame, so a changed
 * level or balance shows without a notification. Buy passes the slot to the main menu, which
 * handles the purchase. A progress reset arrives through the static event of UpgradesController.
 */
#include "menu/UpgradeSlot.h"

#include "menu/MainMenu.h"
#include "menu/UpgradeScriptable.h"
#include "menu/UpgradesController.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "run/GameController.h"
#include "run/SaveKeys.h"
#include "screens/AudioController.h"

#include <string>

namespace dashfall {

void UpgradeSlot::Awake() {
    m_Audio = gameObject().GetComponent<engine::AudioSource>();
    m_Animator = gameObject().GetComponent<engine::Animator>();
}

void UpgradeSlot::OnEnable() {
    // The callback captures `this`, so the subscription must end before the slot does; OnDisable
    // and OnDestroy both remove it.
    UpgradesController::ResetUpgradeLevelsEvent.Subscribe(this, [this] { ResetLevel(); });
}

void UpgradeSlot::OnDisable() {
    UpgradesController::ResetUpgradeLevelsEvent.Unsubscribe(this);
}

void UpgradeSlot::OnDestroy() {
    UpgradesController::ResetUpgradeLevelsEvent.Unsubscribe(this);
    // Another slot may have taken `instance` since, and its pointer must stay.
    if (instance == this) {
        instance = nullptr;
    }
}

void UpgradeSlot::Start() {
    instance = this;
    isLockedInt = SaveKeys::SlotLock(m_KeyName).Raw();
    m_IsLocked = isLockedInt != 0;
    currentLevel = SaveKeys::SlotLevel(m_KeyName).Get();
}

void UpgradeSlot::Update() {
    const std::int32_t levels = m_UpgradeSettings ? m_UpgradeSettings->Levels() : 0;
    // Null both without settings and past the last level. With ten prices, levels 0 to 9 have a
    // price and level 10 falls to the "Level.MAX" branch.
    const std::int32_t* price =
        m_UpgradeSettings ? m_UpgradeSettings->PriceAt(currentLevel) : nullptr;
    if (price) {
        if (m_Price) {
            m_Price->text = std::to_string(*price);
        }
        if (m_Level) {
            m_Level->text = "Level." + std::to_string(currentLevel);
        }
        if (GameController::DataCurrency < *price) {
            // Still pressable: a press gives the error feedback.
            if (m_Price) {
                m_Price->color = m_DisabledBuyColor;
            }
        } else {
            if (m_InteractionButton) {
                m_InteractionButton->interactable = true;
            }
            if (m_Price) {
                m_Price->color = m_EnabledBuyColor;
            }
        }
    } else {
        if (m_Price) {
            m_Price->color = m_DisabledBuyColor;
        }
        if (m_InteractionButton) {
            // Switching off the parent takes away all the buy controls under it, not just the
            // button.
            if (engine::GameObject* controls = m_InteractionButton->gameObject().Parent()) {
                controls->SetActive(false);
            }
        }
        if (m_Level) {
            m_Level->text = "Level.MAX";
        }
    }
    if (currentLevel == levels) {
        m_IsLocked = true;
    }
}

// SetInfo goes first, as it tells the menu which slot TryToBuy is about.
void UpgradeSlot::Buy() {
    if (m_MainMenu) {
        m_MainMenu->SetInfo(this);
        m_MainMenu->TryToBuy();
    }
}

void UpgradeSlot::ErrorFeedback() {
    if (m_Animator) {
        m_Animator->SetTrigger("Error");
    }
}

void UpgradeSlot::UpgradeNoise() {
    if (m_Audio && !AudioController::IsSoundMute()) {
        m_Audio->Play();
    }
}

// Changes both copies: Update draws from currentLevel, and the next Start reads the saved one.
void UpgradeSlot::ResetLevel() {
    currentLevel = 0;
    SaveKeys::SlotLevel(m_KeyName).Set(0);
}

}  // namespace dashfall
