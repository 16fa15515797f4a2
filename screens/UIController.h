#pragma once

#include "menu/PaidExtraLife.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/StaticEvent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Animator;
class AudioSource;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace dashfall {

class BonusTier;
class WaveSpotsScriptable;

/// The run scene's interface: the HUD (wave, Data, life, combo), the ready-go start of a
/// run, the hit flash, pause and resume, and the end of a run: a continue for a rewarded
/// video, continues for Data at a price that doubles with each one, then the final screen
/// with the Data earned, its doubling for a video, the progress, the checkpoints reached
/// and the three ways out. It talks to the player only through the player's static
/// events and a few of its properties.
class UIController : public engine::Component {
public:
    /// A continue has been granted; the player revives on it.
    static inline engine::StaticEvent<> PlayerReviveEvent;
    /// Never changed; the tentacle death only raises the death feedback while it holds.
    static inline bool SFEffect = true;
    /// The live controller, set when its object is created.
    static inline UIController* instance = nullptr;

    /// Receives "BonusCurrency" when the Data is doubled.
    engine::Animator* m_Animator = nullptr;
    /// Switched off while leaving for the upgrade screen.
    engine::Component* m_AudioListener = nullptr;
    /// Cover shown while leaving for the upgrade screen.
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
    /// The offer to continue for a rewarded video.
    engine::GameObject* m_ExtraLifePanel = nullptr;
    /// Shown when a continue is granted.
    engine::GameObject* m_RevivalPanel = nullptr;
    /// Its price is the first price of a Data continue.
    const dashfall::PaidExtraLife* m_Scriptable_PaidExtraLife = nullptr;
    /// The offer to continue for Data.
    engine::GameObject* m_PaidExtraLife_Panel = nullptr;
    engine::Text* m_PaidLifePrice_Text = nullptr;
    engine::Text* m_PaidLifePlayerCurrency = nullptr;
    /// Data spent on continues in this run.
    std::int32_t m_currencyPaidDiference = 0;
    /// Price of the next Data continue.
    std::int32_t m_InitialPaidLifeValue = 0;
    /// Data continues bought in this run.
    std::int32_t m_PaidExtraLifeTimes = 0;
    /// The double-Data offer; hidden once the Data has been doubled.
    engine::GameObject* m_BonusPanel = nullptr;
    /// Data earned in this run, fixed when the final screen opens.
    std::int32_t currentRunDataCollected = 0;
    /// The run's Data may still be doubled.
    bool m_CanGetDoubleReward = true;
    /// The checkpoint marks of the final screen, in the order of the checkpoint waves.
    std::vector<BonusTier*> m_CheckpointMark;
    engine::Text* m_DataCollectedPerRun_Text = nullptr;
    /// What the double-Data offer would make of the Data earned.
    engine::Text* m_DoubleDataValue_Text = nullptr;
    /// The saved Data balance when the run started.
    std::int32_t m_DataCollectedPerRun_Value = 0;
    /// Fill amount 0 to 1.
    engine::Image* m_ProgressBar = nullptr;
    engine::GameObject* m_GameOverCanvas_BG = nullptr;
    engine::GameObject* m_GameOverCanvas_FinalResult = nullptr;
    /// The double-Data button; carries an animator (float "Avaliable") and a button.
    engine::GameObject* m_BonusCurrencyButton = nullptr;
    engine::GameObject* m_GameOverLabel = nullptr;
    engine::GameObject* m_MissionCompleteLabel = nullptr;
    /// The checkpoint list.
    const WaveSpotsScriptable* m_WaveSpots = nullptr;
    engine::Text* m_FinalCurrency = nullptr;
    engine::Text* m_MissionPercentage_Text = nullptr;
    /// The video continue may still be offered.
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

    /// Start the run's start sequence (scene-bound; the tutorial uses the second).
    void PlayGame();
    void StartGameAfterTutorial();

    /// Hit feedback: a tenth of a second of slow motion and the damage flash.
    void Damage();
    /// End of a run: every death, and once when all waves are beaten.
    void GameOver(bool win);

    void PauseGame();
    void ResumeGame();
    /// The pause panel is up.
    bool IsPaused() const { return m_Paused; }

    // Continues.
    /// Shows the rewarded video for a continue.
    void AD_ExtraLifeButton();
    /// Declines the video continue.
    void CloseExtraLifePanel();
    /// Offers a continue for Data.
    void ShowPaidExtraLife_Panel();
    /// Buys a continue with Data.
    void GetPaidExtraLife();
    /// Declines the Data continue.
    void RefusePaidExtraLife();
    /// Reward of the continue video.
    void GetExtraLife();

    // Final screen.
    /// Shows the rewarded video that doubles the Data earned.
    void AD_BonusCurrencyButton();
    /// Reward of the doubling video.
    void BonusCurrency();
    void AD_PlayAgainButton();
    void AD_MainMenuButton();
    void AD_UpgradeScreen();
    /// Reloads the run scene.
    void Retry();
    void MainMenuScreen();
    void UpgradeScreen();
    void SendMoreVideosAnalytics();

    /// The 3 s start sequence of a run: reset, ready-go, then movement and spawning.
    engine::Routine StartGame();

    /// Where the end of the run stands: playing, an offer on its way or open, or the
    /// final screen.
    enum class RunEnd { Playing, VideoOffer, DataOffer, Final };
    RunEnd EndState() const { return m_EndState; }

    /// Tests: forget the live controller and every listener of the revive event.
    static void ResetStatics();

private:
    engine::Routine SlowMotionDamage();
    engine::Routine KernelPanic();
    engine::Routine ExtraLife();
    engine::Routine PaidExtraLife();
    engine::Routine BonusCurrencyCoRoutine();
    engine::Routine GoToMainMenu();
    engine::Routine GoToUpgrades();
    void DestroyAllEnemiesOnScreen();
    void FillProgressBar();

    void OpenDataOffer();
    void OpenFinalScreen();
    /// Shared end of both continues: back to play and the player revived.
    void GrantContinue();
    void StopOfferRoutine();
    void DetachExtraLifeReward();
    void RefreshHud();
    void PlayClick(const std::string& clip);

    RunEnd m_EndState = RunEnd::Playing;
    /// What a pause hid, so that a resume gives back that and no more (the tutorial
    /// keeps the HUD hidden and the machine held during its lessons).
    bool m_Paused = false;
    bool m_HudShownBeforePause = true;
    bool m_PlayerCouldMoveBeforePause = true;
    bool m_MusicPlayedBeforePause = true;
    /// An exit is under way; later exit presses do nothing.
    bool m_Leaving = false;
    /// The offer routine waiting to show its panel, stopped when the final screen opens.
    engine::RoutineHandle m_OfferRoutine;

    // Last values shown, so the labels are only rewritten (and nothing allocated) on change.
    float m_ShownWave = -1.0f;
    std::int64_t m_ShownScore = -1;
    float m_ShownLife = -1.0e30f;
    std::int64_t m_ShownCombo = -1;
};

}  // namespace dashfall
