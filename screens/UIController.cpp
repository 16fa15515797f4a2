#include "screens/UIController.h"

#include "enemies/GenericObjectPooling.h"
#include "menu/LoadingScreen.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/services/Services.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "run/CameraShake.h"
#include "run/GameController.h"
#include "run/Player.h"
#include "run/SaturatingInt32.h"
#include "run/SaveKeys.h"
#include "run/SpawnController.h"
#include "run/Tutorial.h"
#include "screens/AudioController.h"
#include "screens/BackgroundAudio.h"

#include <cstdio>
#include <string>

namespace dashfall {
namespace {

// The run starts with the machine low on the screen, clear of the first spawns.
constexpr engine::Vector3 kPlayerStart{0.0f, -3.8f, 0.0f};
constexpr float kReadyGoSeconds = 3.0f;
constexpr float kHitSlowMotionScale = 0.2f;
constexpr float kHitSlowMotionSeconds = 0.1f;

/// A float as the platform's default number format shows it: whole numbers without a
/// point ("3"), others with up to seven significant digits ("2.5").
std::string DefaultNumber(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return text;
}

void Show(engine::GameObject* object, bool visible) {
    if (object) {
        object->SetActive(visible);
    }
}

void SetLabel(engine::Text* label, const std::string& text) {
    if (label) {
        label->text = text;
    }
}

}  // namespace

void UIController::Awake() {
    instance = this;
    Show(m_GameOverCanvas_BG, false);
    Show(m_GameOverCanvas_FinalResult, false);
}

void UIController::OnEnable() {
    Player::GameOverEvent.Subscribe(this, [this](bool win) { GameOver(win); });
    Player::TakeDamageEvent.Subscribe(this, [this] { Damage(); });
}

void UIController::OnDisable() {
    Player::GameOverEvent.Unsubscribe(this);
    Player::TakeDamageEvent.Unsubscribe(this);
}

void UIController::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void UIController::Start() {
    // The scene is reloaded for every run, but the per-run state is reset here anyway.
    m_PaidExtraLifeTimes = 0;
    m_CanGetDoubleReward = true;
    m_currencyPaidDiference = 0;
    m_CanGetExtraLife = true;
    m_InitialPaidLifeValue = m_Scriptable_PaidExtraLife ? m_Scriptable_PaidExtraLife->price : 0;
    Show(m_PaidExtraLife_Panel, false);
    Show(m_HUD, true);
    m_Audio = gameObject().GetComponent<engine::AudioSource>();
    // During the tutorial, the tutorial starts the run when it ends.
    if (!Tutorial::IsActive()) {
        StartCoroutine(StartGame());
    }
    SpawnController::EnemiesDefeated = 0;
}

void UIController::Update() {
    RefreshHud();
}

void UIController::RefreshHud() {
    const float wave = SpawnController::CurrentWave;
    if (wave != m_ShownWave) {
        m_ShownWave = wave;
        SetLabel(m_Stage_Text, "." + DefaultNumber(wave + 1.0f));
    }
    const std::int64_t score = GameController::DataCurrency;
    if (score != m_ShownScore) {
        m_ShownScore = score;
        SetLabel(m_Score, std::to_string(score));
    }
    if (Player* player = Player::instance) {
        const float life = player->Life();
        if (life != m_ShownLife) {
            m_ShownLife = life;
            SetLabel(m_Life, DefaultNumber(life));
        }
        const std::int64_t combo = player->CurrentCombo();
        if (combo != m_ShownCombo) {
            m_ShownCombo = combo;
            SetLabel(m_Combo, ">combo." + std::to_string(combo));
        }
    }
}

void UIController::PlayGame() {
    StartCoroutine(StartGame());
}

void UIController::StartGameAfterTutorial() {
    StartCoroutine(StartGame());
}

engine::Routine UIController::StartGame() {
    m_DataCollectedPerRun_Value = SaveKeys::DataCurrency.Get();
    if (Player* player = Player::instance) {
        player->gameObject().SetPosition(kPlayerStart);
    }
    engine::Time::SetTimeScale(1.0f);
    SpawnController::EnemiesOnScreen = 0;
    SpawnController::CanSpawn = false;
    SpawnController::CanCountProgress = false;
    Show(m_PauseMenu, false);
    Show(m_HUD, true);
    if (m_ReadyGo) {
        m_ReadyGo->SetTrigger("Go");
    }
    co_await engine::WaitForSeconds(kReadyGoSeconds);
    if (Player* player = Player::instance) {
        player->SetCanMove(true);
    }
    SpawnController::CanCountProgress = true;
    SpawnController::CanSpawn = true;
}

void UIController::Damage() {
    StartCoroutine(SlowMotionDamage());
    if (m_DamageScreen) {
        m_DamageScreen->SetTrigger("Damage");
    }
}

engine::Routine UIController::SlowMotionDamage() {
    engine::Time::SetTimeScale(kHitSlowMotionScale);
    co_await engine::WaitForSeconds(kHitSlowMotionSeconds);
    engine::Time::SetTimeScale(1.0f);
}

void UIController::PlayClick(const std::string& clip) {
    if (m_Audio && !AudioController::IsSoundMute()) {
        m_Audio->SetClip(clip);
        m_Audio->Play();
    }
}

void UIController::PauseGame() {
    PlayClick(m_Pause);
    if (BackgroundAudio::instance) {
        BackgroundAudio::instance->StopMusic();
    }
    Show(m_HUD, false);
    engine::Time::SetTimeScale(0.0f);
    Show(m_PauseMenu, true);
    if (Player* player = Player::instance) {
        player->SetCanMove(false);
    }
    if (CameraShake::instance) {
        CameraShake::instance->SetDuration(0.0f);
    }
}

void UIController::ResumeGame() {
    PlayClick(m_Resume);
    if (BackgroundAudio::instance) {
        BackgroundAudio::instance->PlayMusic();
    }
    Show(m_HUD, true);
    engine::Time::SetTimeScale(1.0f);
    Show(m_PauseMenu, false);
    if (Player* player = Player::instance) {
        player->SetCanMove(true);
    }
}

// Until the continue offers and the full final screen arrive, every end of a run goes
// straight to a bare final screen: the balance is saved and the exits are offered.
void UIController::GameOver(bool win) {
    (void)win;
    if (!m_FinalScreenStarted) {
        m_FinalScreenStarted = true;
        StartCoroutine(KernelPanic());
    }
}

engine::Routine UIController::KernelPanic() {
    SaveKeys::DataCurrency.Set(GameController::DataCurrency);
    SetLabel(m_FinalCurrency, std::to_string(SaveKeys::DataCurrency.Get()));
    Show(m_HUD, false);
    Show(m_ExtraLifePanel, false);
    // Data earned in the run; continues bought with Data do not lower it.
    currentRunDataCollected = SaturatingInt32::Add(
        SaturatingInt32::Add(GameController::DataCurrency, m_currencyPaidDiference),
        -static_cast<std::int64_t>(m_DataCollectedPerRun_Value));
    SetLabel(m_DataCollectedPerRun_Text, std::to_string(currentRunDataCollected));
    if (BackgroundAudio::instance) {
        BackgroundAudio::instance->StopMusic();
    }
    Show(m_GameOverCanvas_BG, true);
    co_await engine::WaitForSeconds(3.0f);
    Show(m_GameOverLabel, !SpawnController::BeatedGame);
    Show(m_MissionCompleteLabel, SpawnController::BeatedGame);
    Show(m_GameOverCanvas_FinalResult, true);
}

void UIController::AD_PlayAgainButton() {
    PlayClick(m_Resume);
    engine::Services::Events().DesignEvent("game_over:retry");
    Retry();
}

void UIController::AD_MainMenuButton() {
    PlayClick(m_Resume);
    engine::Services::Events().DesignEvent("game_over:menu");
    MainMenuScreen();
}

void UIController::Retry() {
    if (LoadingScreen::instance) {
        LoadingScreen::instance->CallLoadScreen(Transition::FADE_IN);
    }
    SaveKeys::DataCurrency.Set(GameController::DataCurrency);
    SpawnController::EnemiesOnScreen = 0;
    engine::SceneManager::LoadSceneAsync(scene().BuildIndex());
}

void UIController::MainMenuScreen() {
    StartCoroutine(GoToMainMenu());
}

engine::Routine UIController::GoToMainMenu() {
    if (GenericObjectPooling::instance) {
        GenericObjectPooling::instance->DestroyAll();
    }
    engine::Time::SetTimeScale(1.0f);
    if (LoadingScreen::instance) {
        LoadingScreen::instance->CallLoadScreen(Transition::FADE_IN);
    }
    co_await engine::WaitForSeconds(0.5f);
    co_await engine::NextFrame();
    SaveKeys::DataCurrency.Set(GameController::DataCurrency);
    engine::SceneManager::LoadSceneAsync(m_MenuScene);
}

void UIController::ResetStatics() {
    instance = nullptr;
    PlayerReviveEvent.Clear();
}

}  // namespace dashfall
