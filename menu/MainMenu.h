#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

#include <string>

namespace engine {
class AudioSource;
class GameObject;
class Text;
}  // namespace engine

namespace dashfall {

/// The menu scene's title screen. For now it loads the balance, shows the title and
/// starts a run: cover the screen, wait 0.6 s, load the run scene in the background.
/// The upgrade shop, checkpoints and options come with the menu's own work.
class MainMenu : public engine::Component {
public:
    /// Set when the menu object is created.
    static inline MainMenu* instance = nullptr;
    /// Open on the upgrade screen instead of the title; cleared when a run starts.
    static inline bool StartWithUpgradesOpen = false;

    /// Build index of the run scene.
    int m_GameScene = 0;
    /// Clip played when a run is started.
    std::string m_StartGameClick;
    /// The menu's own audio source, looked up each time the menu is enabled.
    engine::AudioSource* m_Audio = nullptr;
    /// The balance display.
    engine::GameObject* m_CurrencyPanel = nullptr;
    engine::GameObject* m_TitleScreen = nullptr;
    engine::GameObject* m_UpgradesScreen = nullptr;
    /// The balance, refreshed each frame.
    engine::Text* m_DataCurrency = nullptr;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Hides the balance display and starts the prepared LoadGame routine (once).
    void StartGame();

    static void ResetStatics();

private:
    engine::Routine FirstFrame();
    /// The way into the run scene.
    engine::Routine LoadGame();
    void CloseAllScreens();

    engine::Routine m_LoadGameBody;
    engine::RoutineHandle m_LoadGameCoroutine;
    std::int64_t m_ShownBalance = -1;
};

}  // namespace dashfall
