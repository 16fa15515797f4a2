#pragma once

#include "menu/PaidExtraLife.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/StaticEvent.h"

#include <cstdint>
#include <string>

namespace engine {
class Animator;
class AudioSource;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace dashfall {

/// The run scene's interface: the HUD (wave, Data, life, combo), the ready-go start of a
/// run, the hit flash and, later, pause, continues and the final screen. It talks to the
/// player only through the player's static events and a few of its properties.
class UIController : public engine::Component {
public:
    /// A continue has been granted; the player revives on it.
    static inline engine::StaticEvent<> PlayerReviveEvent;
    /// Never changed; the tentacle death only raises the death feedback while it holds.
    static inline bool SFEffect = true;
    /// The live controller, set when its object is created.
    static inline UIController* instance = nullptr;

    engine::Animator* m_Animator = nullptr;
    /// Switched off while leaving for the upgrade screen.
    engine::Component* m_AudioListener = nullptr;
    engine::GameObject* m_LoadingScreen = nullptr;
    engine::GameObject* m_HUD = nullptr;
    engine::Text* m_Score = nullptr;
    engine::Text* m_Life = nullptr;
    engine::Text* m_Combo = nullptr;
    engine::Text* m_Stage_Text = nullptr;
    /// The ready-go banner; receives "Go".
    engine::Animator* m_ReadyGo = nullptr;
    /// Full-screen hit overlay; receives "Damage".
    engine::Animator* m_DamageScreen = nullptr;
    engine::GameObject* m_PauseMenu = nullptr;
    engine::GameObject* m_ExtraLifePanel = nullptr;
    engine::GameObject* m_RevivalPanel = nullptr;
    /// Its price is the first price of a Data continue.
    const PaidExtraLife* m_Scriptable_PaidExtraLife = nullptr;
    engine::GameObject* m_PaidExtraLife_Panel = nullptr;
    engine::Text* m_PaidLifePrice_Text = nullptr;
    engine::Text* m_PaidLifePlayerCurrency = nullptr;
    /// Data spent on continues in this run.
    std::int32_t m_currencyPaidDiference = 0;
    /// Price of the next Data continue.
    std::int32_t m_InitialPaidLifeValue = 0;
    /// Data continues bought in this run.
    std::int32_t m_PaidExtraLifeTimes = 0;
    engine::GameObject* m_BonusPanel = nullptr;
    /// Data earned in this run, fixed when the final screen opens.
    std::int32_t currentRunDataCollected = 0;
    bool m_CanGetDoubleReward = true;
    engine::Text* m_DataCollectedPerRun_Text = nullptr;
    engine::Text* m_DoubleDataValue_Text = nullptr;
    /// The saved Data balance when the run started.
    std::int32_t m_DataCollectedPerRun_Value = 0;
    engine::Image* m_ProgressBar = nullptr;
    engine::GameObject* m_GameOverCanvas_BG = nullptr;
    engine::GameObject* m_GameOverCanvas_FinalResult = nullptr;
    engine::GameObject* m_BonusCurrencyButton = nullptr;
    engine::GameObject* m_GameOverLabel = nullptr;
    engine::GameObject* m_MissionCompleteLabel = nullptr;
    engine::Text* m_FinalCurrency = nullptr;
    engine::Text* m_MissionPercentage_Text = nullptr;
    bool m_CanGetExtraLife = true;
    /// Click sounds, by clip name.
    std::string m_Pause;
    std::string m_Resume;
    /// The component's own audio source, found on the first frame.
    engine::AudioSource* m_Audio = nullptr;
    /// Build index of the main-menu scene.
    int m_MenuScene = 0;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Starts the run's start sequence.
    void PlayGame();
    /// The tutorial's way to start the run once it ends.
    void StartGameAfterTutorial();

    /// Hit feedback: a tenth of a second of slow motion and the damage flash.
    void Damage();
    /// End of a run (every death, and once when all waves are beaten).
    void GameOver(bool win);

    void PauseGame();
    void ResumeGame();

    /// Final-screen exits.
    void AD_PlayAgainButton();
    void AD_MainMenuButton();
    void Retry();
    void MainMenuScreen();

    /// The 3 s start sequence of a run: reset, ready-go, then movement and spawning.
    engine::Routine StartGame();

    /// Tests: forget the live controller and every listener of the revive event.
    static void ResetStatics();

private:
    engine::Routine SlowMotionDamage();
    engine::Routine KernelPanic();
    engine::Routine GoToMainMenu();
    void RefreshHud();
    void PlayClick(const std::string& clip);

    // Last values shown, so the labels are only rewritten (and nothing allocated) on change.
    float m_ShownWave = -1.0f;
    std::int64_t m_ShownScore = -1;
    float m_ShownLife = -1.0e30f;
    std::int64_t m_ShownCombo = -1;
    bool m_FinalScreenStarted = false;
};

}  // namespace dashfall
