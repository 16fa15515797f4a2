/*
 * Runs the options screen: its sound and music toggles, the about screen and the reset
 * confirmation. Mute state lives in AudioController; OnEnable copies it into the toggles and
 * UpdateToggles writes it back. The open and close methods play a clip through the main menu's
 * audio source, then switch the object's visibility.
 */
#include "menu/Options.h"

#include "menu/MainMenu.h"
#include "menu/UpgradesController.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Services.h"
#include "platform/ui/Toggle.h"
#include "screens/AudioController.h"

namespace dashfall::menu {
namespace {

void Show(engine::GameObject* object, bool visible) {
    if (object) {
        object->SetActive(visible);
    }
}

}  // namespace

void Options::OnEnable() {
    // The toggles show the inverse of the mute flags: muted sound gives an unchecked box. They are
    // set without notification because this is a refresh, not a player's choice.
    if (m_SoundToggle) {
        m_SoundToggle->SetIsOnWithoutNotify(!AudioController::IsSoundMute());
    }
    if (m_MusicToggle) {
        m_MusicToggle->SetIsOnWithoutNotify(!AudioController::IsMusicMute());
    }
}

void Options::Start() {
    Show(m_ResetConfirmationPopUp, false);
    Show(m_AboutScreen, false);
}

// Reads the mute flag on each call, so a changed setting applies from the next clip; without a
// menu or audio source it stays silent.
void Options::PlayClip(const std::string& clip) {
    MainMenu* menu = MainMenu::instance;
    if (menu && menu->Audio() && !AudioController::IsSoundMute()) {
        menu->Audio()->SetClip(clip);
        menu->Audio()->Play();
    }
}

// Applies both toggles whichever one changed, so both must already match the stored state, or a
// stale one would overwrite its setting.
void Options::UpdateToggles() {
    if (!m_AudioController) {
        return;
    }
    if (m_MusicToggle) {
        if (m_MusicToggle->IsOn()) {
            m_AudioController->TurnOnMusic();
        } else {
            m_AudioController->TurnOffMusic();
        }
    }
    if (m_SoundToggle) {
        if (m_SoundToggle->IsOn()) {
            m_AudioController->TurnOnSounds();
        } else {
            m_AudioController->TurnOffSounds();
        }
    }
}

void Options::OpenOptionsScreen() {
    PlayClip(m_Open);
    gameObject().SetActive(true);
    engine::Services::Events().DesignEvent("main_menu:options");
}

void Options::CloseOptionsScreen() {
    PlayClip(m_Close);
    gameObject().SetActive(false);
}

void Options::OpenResetConfirmationPopUp() {
    PlayClip(m_Open);
    Show(m_ResetConfirmationPopUp, true);
}

void Options::CloseResetConfirmationPopUp() {
    PlayClip(m_Close);
    Show(m_ResetConfirmationPopUp, false);
}

// Does nothing without an UpgradesController, and leaves the confirmation pop-up as it is.
void Options::ResetProgress() {
    if (UpgradesController::instance) {
        UpgradesController::instance->ResetUpgrades();
    }
}

void Options::OpenAbout() {
    PlayClip(m_Open);
    Show(m_AboutScreen, true);
}

void Options::CloseAbout() {
    PlayClip(m_Close);
    Show(m_AboutScreen, false);
}

}  // namespace dashfall::menu
