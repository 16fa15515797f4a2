#pragma once

#include "platform/scene/Component.h"

#include <string>

namespace engine {
class GameObject;
class Toggle;
}  // namespace engine

namespace dashfall {

class AudioController;

// Its own namespace: the program's command-line Options already hold the plain name.
namespace menu {

/// The options screen: the sound and music switches (they take effect at once and are
/// saved), the about screen, and the progress reset behind a confirmation.
class Options : public engine::Component {
public:
    std::string m_Open;
    std::string m_Close;
    AudioController* m_AudioController = nullptr;
    engine::Toggle* m_MusicToggle = nullptr;
    engine::Toggle* m_SoundToggle = nullptr;
    engine::GameObject* m_ResetConfirmationPopUp = nullptr;
    engine::GameObject* m_AboutScreen = nullptr;

    /// The switches show the saved settings.
    void OnEnable() override;
    void Start() override;

    /// Bound to both switches: music first, then sounds.
    void UpdateToggles();
    void OpenOptionsScreen();
    void CloseOptionsScreen();
    void OpenResetConfirmationPopUp();
    void CloseResetConfirmationPopUp();
    /// The confirmation's yes button.
    void ResetProgress();
    void OpenAbout();
    void CloseAbout();

private:
    void PlayClip(const std::string& clip);
};

}  // namespace menu
}  // namespace dashfall
