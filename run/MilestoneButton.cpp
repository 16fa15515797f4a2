/*
 * Draws a checkpoint button and carries its press through to the start of a run. OnEnable takes
 * price and wave from the list and picks the locked or open look; the balance is compared again at
 * the press, since it may have changed. A paid choice travels through two saved keys, the
 * StartFromWaveX flag and the pop-up's checkpoint number. The start wave and the flag are set and
 * cleared together, so a dropped choice does not reach a later run.
 */
#include "run/MilestoneButton.h"

#include "menu/MainMenu.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/CheckpointConfirmationPopUp.h"
#include "run/GameController.h"
#include "run/SaveKeys.h"
#include "run/SpawnController.h"
#include "run/WaveSpotsScriptable.h"
#include "screens/AudioController.h"

#include <string>

namespace dashfall {
namespace {

void SetSprite(engine::Image* image, const std::string& sprite) {
    if (image) {
        image->sprite = sprite;
    }
}

}  // namespace

void MilestoneButton::OnEnable() {
    if (m_WaveSpots) {
        // With no entry for this index, the price and wave already set on the button stay in use.
        if (const Spots* spot = m_WaveSpots->At(m_MilestoneNumber)) {
            m_Price = spot->price;
            m_KeyWave = spot->wave;
        }
    }
    const bool locked = SaveKeys::MilestoneLock(m_KeyWave).Raw() != 0;
    // A price of 0 overrides the lock: such a checkpoint opens and reads "FREE" even while its
    // lock key is set.
    if (locked && m_Price != 0) {
        if (m_Button) {
            m_Button->interactable = false;
        }
        SetSprite(m_CurrencyIcon, m_CurrencyIcon_Locked);
        SetSprite(m_MarkRenderer, m_MarkSprite_Locked);
        SetSprite(m_ButtonRenderer, m_ButtonSprite_Locked);
        if (m_ButtonRenderer) {
            m_ButtonRenderer->color = m_ButtonColor_Locked;
        }
        if (m_Price_Text) {
            m_Price_Text->text = "---";
            m_Price_Text->color = m_LockedPriceColor;
        }
        return;
    }
    if (m_Price_Text) {
        m_Price_Text->text = locked || m_Price <= 0 ? "FREE" : std::to_string(m_Price);
        m_Price_Text->color = m_PriceColor;
    }
    UnlockButton(m_Price);
}

void MilestoneButton::UnlockButton(std::int32_t price) {
    if (m_Button) {
        m_Button->interactable = true;
    }
    SetSprite(m_CurrencyIcon, m_CurrencyIcon_Unlocked);
    SetSprite(m_MarkRenderer, m_MarkSprite_Unlocked);
    // A balance equal to the price is enough. The button stays interactable when it falls short,
    // so that a press can play the error.
    const bool affordable = GameController::DataCurrency >= price;
    SetSprite(m_ButtonRenderer,
              affordable ? m_ButtonSprite_Unlocked : m_ButtonSprite_UnlockedNoData);
    if (m_ButtonRenderer) {
        m_ButtonRenderer->color =
            affordable ? m_ButtonColor_Unlocked : m_ButtonColor_UnlockedNoData;
    }
}

void MilestoneButton::PlayClip(const std::string& clip) {
    if (m_Audio && !AudioController::IsSoundMute()) {
        m_Audio->SetClip(clip);
        m_Audio->Play();
    }
}

void MilestoneButton::ShowConfirmationPopUp() {
    if (GameController::DataCurrency < m_Price) {
        if (m_Animator) {
            m_Animator->SetTrigger("Error");
        }
        if (MainMenu::instance) {
            MainMenu::instance->PlaySound(SoundClip::ERROR_NOISE);
        }
        return;
    }
    // Index 0 starts at once without the pop-up, and nothing is charged here whatever m_Price
    // holds.
    if (m_MilestoneNumber < 1) {
        engine::Services::Events().DesignEvent("level_start_from:checkpointfree");
        // A paid checkpoint chosen earlier and left unconfirmed must not come along free.
        SaveKeys::ButtonInfoStartWave.Set(0);
        SpawnController::StartFromWaveX = false;
        if (m_MainMenu) {
            m_MainMenu->StartGame();
        }
        return;
    }
    PlayClip(m_Open);
    if (m_ConfirmationPopUp) {
        m_ConfirmationPopUp->SetActive(true);
    }
    SendButtonInfo();
}

void MilestoneButton::CloseConfirmationPopUp() {
    PlayClip(m_Close);
    if (m_ConfirmationPopUp) {
        m_ConfirmationPopUp->SetActive(false);
    }
    SaveKeys::ButtonInfoStartWave.Set(0);
    SpawnController::StartFromWaveX = false;
}

// No Data is taken here; the price is only stored. Closing the pop-up clears the wave and the flag
// but leaves the stored price.
void MilestoneButton::SendButtonInfo() {
    SaveKeys::ButtonInfoPrice.Set(m_Price);
    SaveKeys::ButtonInfoStartWave.Set(m_KeyWave);
    SpawnController::StartFromWaveX = true;
    CheckpointConfirmationPopUp::SetCheckpointNumber(m_MilestoneNumber);
}

}  // namespace dashfall
