#include "screens/UIController.h"

#include "enemies/GenericObjectPooling.h"
#include "menu/LoadingScreen.h"
#include "menu/MainMenu.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/services/Services.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/BonusTier.h"
#include "run/CameraShake.h"
#include "run/GameController.h"
#include "run/Player.h"
#include "run/SaturatingInt32.h"
#include "run/SaveKeys.h"
#include "run/SpawnController.h"
#include "run/Tutorial.h"
#include "run/WaveSpotsScriptable.h"
#include "screens/AudioController.h"
#include "screens/BackgroundAudio.h"
#include "screens/RewardedVideoController.h"
#include "toolkit/Admob/AdmobRewardedVideo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace dashfall {
namespace {

using VideoType = RewardedVideoWrapper::VideoType;

// The run starts with the machine low on the screen, clear of the first spawns.
constexpr engine::Vector3 kPlayerStart{0.0f, -3.8f, 0.0f};
constexpr float kReadyGoSeconds = 3.0f;
constexpr float kHitSlowMotionScale = 0.2f;
constexpr float kHitSlowMotionSeconds = 0.1f;
// Game seconds before an offer that follows a death (or a continue) shows up.
constexpr float kOfferDelaySeconds = 2.0f;
// The final screen: its background at once, the results 3 s later, the doubling offer
// 1 s after that.
constexpr float kFinalResultDelaySeconds = 3.0f;
constexpr float kDoubleOfferDelaySeconds = 1.0f;
constexpr float kDoubleAnimationSeconds = 1.7f;
constexpr float kMenuFadeSeconds = 0.5f;
constexpr float kUpgradesCoverSeconds = 1.5f;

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

Talbrook::Admob::AdmobRewardedVideo* Video(VideoType type) {
    return RewardedVideoController::GetRewardedVideo(type);
}

bool VideoReady(VideoType type) {
    const Talbrook::Admob::AdmobRewardedVideo* video = Video(type);
    return video && video->IsReady();
}

void SaveBalance() {
    SaveKeys::DataCurrency.Set(GameController::DataCurrency);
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
    // A reward that arrives after this controller is gone must not call into it.
    DetachExtraLifeReward();
    if (auto* video = Video(VideoType::CURRENCY)) {
        video->OnAdRewarded.Remove<&UIController::BonusCurrency>(this);
    }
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
    // Read as the run starts, not by the start sequence: the tutorial holds that back, and
    // a death in it would count the whole saved balance as earned.
    m_DataCollectedPerRun_Value = SaveKeys::DataCurrency.Get();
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
    // Escape (a phone's back button) pauses, and closes the pause panel again.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        if (m_Paused) {
            ResumeGame();
        } else {
            PauseGame();
        }
    }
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
    // Only a run in play pauses: the window losing focus over an offer or the final
    // screen must not put the HUD back or let a dead machine move on resume.
    if (m_EndState != RunEnd::Playing || m_Leaving || m_Paused) {
        return;
    }
    m_Paused = true;
    m_HudShownBeforePause = !m_HUD || m_HUD->ActiveSelf();
    m_PlayerCouldMoveBeforePause = Player::instance && Player::instance->CanMove();
    m_MusicPlayedBeforePause = BackgroundAudio::instance && BackgroundAudio::instance->m_Audio &&
                               BackgroundAudio::instance->m_Audio->IsPlaying();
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
    if (m_EndState != RunEnd::Playing || m_Leaving || !m_Paused) {
        return;
    }
    m_Paused = false;
    PlayClick(m_Resume);
    if (BackgroundAudio::instance && m_MusicPlayedBeforePause) {
        BackgroundAudio::instance->PlayMusic();
    }
    Show(m_HUD, m_HudShownBeforePause);
    engine::Time::SetTimeScale(1.0f);
    Show(m_PauseMenu, false);
    if (Player* player = Player::instance) {
        player->SetCanMove(m_PlayerCouldMoveBeforePause);
    }
}

// ---- End of a run ------------------------------------------------------------------

void UIController::GameOver(bool win) {
    // Once the final screen runs there is nothing left to offer; a victory raised by the
    // waves running out behind an open offer still goes to the final screen.
    if (m_EndState == RunEnd::Final) {
        return;
    }
    if (win) {
        OpenFinalScreen();
        return;
    }
    if (m_EndState != RunEnd::Playing) {
        return;  // an offer for this death is already on its way
    }
    if (m_CanGetExtraLife && VideoReady(VideoType::EXTRA_LIFE)) {
        m_EndState = RunEnd::VideoOffer;
        m_OfferRoutine = StartCoroutine(ExtraLife());
    } else if (GameController::DataCurrency >= m_InitialPaidLifeValue) {
        OpenDataOffer();
    } else {
        OpenFinalScreen();
    }
}

engine::Routine UIController::ExtraLife() {
    Show(m_HUD, false);
    co_await engine::WaitForSeconds(kOfferDelaySeconds);
    Show(m_ExtraLifePanel, true);
}

void UIController::AD_ExtraLifeButton() {
    auto* video = Video(VideoType::EXTRA_LIFE);
    if (!video) {
        return;
    }
    // Added once however often the button is pressed, so one reward grants one continue.
    video->OnAdRewarded.Add<&UIController::GetExtraLife>(this);
    video->Show();
}

void UIController::GetExtraLife() {
    DetachExtraLifeReward();
    // A reward that comes late (after the offer was declined, or the run ended) is void.
    if (m_EndState != RunEnd::VideoOffer) {
        return;
    }
    StopOfferRoutine();
    Show(m_ExtraLifePanel, false);
    GrantContinue();
    engine::Services::Events().DesignEvent("continue:rewardedvideo");
}

void UIController::CloseExtraLifePanel() {
    if (m_EndState != RunEnd::VideoOffer) {
        return;
    }
    DetachExtraLifeReward();
    StopOfferRoutine();
    Show(m_ExtraLifePanel, false);
    if (GameController::DataCurrency < m_InitialPaidLifeValue) {
        m_CanGetExtraLife = false;
        OpenFinalScreen();
    } else {
        // m_CanGetExtraLife still holds, so the Data offer comes at once.
        OpenDataOffer();
    }
}

void UIController::ShowPaidExtraLife_Panel() {
    if (m_EndState == RunEnd::Final) {
        return;
    }
    StopOfferRoutine();
    OpenDataOffer();
}

void UIController::OpenDataOffer() {
    m_EndState = RunEnd::DataOffer;
    m_OfferRoutine = StartCoroutine(PaidExtraLife());
}

engine::Routine UIController::PaidExtraLife() {
    // After a continue (or a declined video for lack of Data) the offer waits like the
    // video offer does; otherwise it comes at once.
    if (!m_CanGetExtraLife) {
        co_await engine::WaitForSeconds(kOfferDelaySeconds);
    }
    SetLabel(m_PaidLifePlayerCurrency, std::to_string(GameController::DataCurrency));
    SetLabel(m_PaidLifePrice_Text, std::to_string(m_InitialPaidLifeValue));
    Show(m_PaidExtraLife_Panel, true);
    Show(m_HUD, false);
}

void UIController::GetPaidExtraLife() {
    // Only while the offer is open, and only what the balance pays for.
    if (m_EndState != RunEnd::DataOffer || m_OfferRoutine.IsRunning()) {
        return;
    }
    const std::int32_t price = m_InitialPaidLifeValue;
    if (GameController::DataCurrency < price) {
        return;
    }
    GameController::DataCurrency -= price;
    engine::Services::Events().ResourceEvent(engine::ResourceFlow::Sink, "data",
                                             static_cast<float>(price), "Extra-Life",
                                             std::to_string(m_PaidExtraLifeTimes));
    m_currencyPaidDiference = SaturatingInt32::Add(m_currencyPaidDiference, price);
    // Doubling stops at the 32-bit limit instead of wrapping to a negative price.
    m_InitialPaidLifeValue = SaturatingInt32::Add(price, price);
    m_PaidExtraLifeTimes = SaturatingInt32::Add(m_PaidExtraLifeTimes, 1);
    engine::Services::Events().DesignEvent("continue:data:" + std::to_string(m_PaidExtraLifeTimes));
    Show(m_PaidExtraLife_Panel, false);
    // The reduced balance is saved by the final screen and by every exit.
    GrantContinue();
}

void UIController::RefusePaidExtraLife() {
    if (m_EndState != RunEnd::DataOffer) {
        return;
    }
    Show(m_PaidExtraLife_Panel, false);
    OpenFinalScreen();
}

void UIController::GrantContinue() {
    Show(m_HUD, true);
    Show(m_RevivalPanel, true);
    if (Player* player = Player::instance) {
        player->gameObject().SetActive(true);
    }
    m_CanGetExtraLife = false;
    m_EndState = RunEnd::Playing;
    if (BackgroundAudio::instance) {
        BackgroundAudio::instance->StartResumeMainMusic();
    }
    PlayerReviveEvent.Raise();
}

void UIController::StopOfferRoutine() {
    if (m_OfferRoutine.IsRunning()) {
        m_OfferRoutine.Stop();
    }
    m_OfferRoutine.Reset();
}

void UIController::DetachExtraLifeReward() {
    if (auto* video = Video(VideoType::EXTRA_LIFE)) {
        video->OnAdRewarded.Remove<&UIController::GetExtraLife>(this);
    }
}

void UIController::OpenFinalScreen() {
    m_EndState = RunEnd::Final;
    StopOfferRoutine();
    DetachExtraLifeReward();
    Show(m_PaidExtraLife_Panel, false);
    StartCoroutine(KernelPanic());
}

engine::Routine UIController::KernelPanic() {
    SaveBalance();
    SetLabel(m_FinalCurrency, std::to_string(SaveKeys::DataCurrency.Get()));
    Show(m_HUD, false);
    Show(m_ExtraLifePanel, false);

    // Data earned in the run; continues bought with Data do not lower it.
    // Summed in 64 bits: held at the limits halfway, a balance near the top loses Data.
    currentRunDataCollected =
        SaturatingInt32::Add(0, static_cast<std::int64_t>(GameController::DataCurrency) +
                                    m_currencyPaidDiference - m_DataCollectedPerRun_Value);
    SetLabel(m_DataCollectedPerRun_Text, std::to_string(currentRunDataCollected));
    SetLabel(m_DoubleDataValue_Text,
             std::to_string(2 * static_cast<std::int64_t>(currentRunDataCollected)));

    auto& events = engine::Services::Events();
    events.ResourceEvent(engine::ResourceFlow::Source, "data",
                         static_cast<float>(currentRunDataCollected), "game", "normal");
    events.DesignEvent("levelEnd:datacollected", static_cast<float>(currentRunDataCollected));
    // The zero-based index, not the number the HUD shows.
    events.DesignEvent("levelEnd:wavereached", SpawnController::CurrentWave);

    DestroyAllEnemiesOnScreen();
    FillProgressBar();
    if (BackgroundAudio::instance) {
        BackgroundAudio::instance->StopMusic();
    }

    Show(m_GameOverCanvas_BG, true);
    co_await engine::WaitForSeconds(kFinalResultDelaySeconds);
    Show(m_GameOverLabel, !SpawnController::BeatedGame);
    Show(m_MissionCompleteLabel, SpawnController::BeatedGame);
    Show(m_GameOverCanvas_FinalResult, true);
    co_await engine::WaitForSeconds(kDoubleOfferDelaySeconds);

    if (BackgroundAudio::instance) {
        BackgroundAudio::instance->StopMusic();
    }
    // Decided once: a video that finishes loading later does not enable the button.
    const bool available = VideoReady(VideoType::CURRENCY);
    if (m_BonusCurrencyButton) {
        if (auto* animator = m_BonusCurrencyButton->GetComponent<engine::Animator>()) {
            animator->SetFloat("Avaliable", available ? 1.0f : 0.0f);
        }
        if (auto* button = m_BonusCurrencyButton->GetComponent<engine::Button>()) {
            button->interactable = available;
        }
    }
}

void UIController::FillProgressBar() {
    const std::size_t waveCount =
        SpawnController::instance ? SpawnController::instance->Waves().size() : 0;
    float progress = waveCount > 0
                         ? SpawnController::CurrentWave * 100.0f / static_cast<float>(waveCount)
                         : 0.0f;
    // The index stops at the last wave: a won run would read 29 of 30.
    if (SpawnController::BeatedGame) {
        progress = 100.0f;
    }
    // A start wave outside the list (a stray checkpoint key) must not show more than the
    // whole run, nor less than none.
    if (!std::isfinite(progress)) {
        progress = 0.0f;
    }
    progress = std::clamp(progress, 0.0f, 100.0f);
    if (progress > SaveKeys::MaxProgressAchieved.Get()) {
        SaveKeys::MaxProgressAchieved.Set(progress);
    }

    if (m_WaveSpots) {
        std::size_t counter = 0;
        const float reached = SpawnController::CurrentWave + 1.0f;
        for (const Spots& spot : m_WaveSpots->spots) {
            if (static_cast<float>(spot.wave) > reached) {
                continue;
            }
            SaveKeys::MilestoneLock(spot.wave).Set(false);
            if (counter < m_CheckpointMark.size() && m_CheckpointMark[counter]) {
                m_CheckpointMark[counter]->TryUnlock();
            }
            ++counter;
        }
    }

    if (m_ProgressBar) {
        m_ProgressBar->fillAmount = progress / 100.0f;
    }
    SetLabel(m_MissionPercentage_Text, std::to_string(static_cast<int>(progress)) + "%");
}

void UIController::DestroyAllEnemiesOnScreen() {
    if (GenericObjectPooling::instance) {
        GenericObjectPooling::instance->DestroyAll();
    }
}

// ---- Double Data ---------------------------------------------------------------------

void UIController::AD_BonusCurrencyButton() {
    auto* video = Video(VideoType::CURRENCY);
    if (!video) {
        return;
    }
    video->OnAdRewarded.Add<&UIController::BonusCurrency>(this);
    video->Show();
}

void UIController::BonusCurrency() {
    StartCoroutine(BonusCurrencyCoRoutine());
}

engine::Routine UIController::BonusCurrencyCoRoutine() {
    if (auto* video = Video(VideoType::CURRENCY)) {
        video->OnAdRewarded.Remove<&UIController::BonusCurrency>(this);
    }
    if (m_CanGetDoubleReward) {
        // A run that lost Data has nothing to double; the video never takes any away.
        const std::int32_t paid = std::max<std::int32_t>(currentRunDataCollected, 0);
        GameController::DataCurrency += paid;
        m_CanGetDoubleReward = false;
        // Saved at once: a reward the player watched a video for survives quitting here.
        SaveBalance();
        // What was paid, not the raw (possibly negative) figure.
        engine::Services::Events().ResourceEvent(engine::ResourceFlow::Source, "data",
                                                 static_cast<float>(paid), "game", "double");
    }
    if (m_Animator) {
        m_Animator->SetTrigger("BonusCurrency");
    }
    SetLabel(m_DataCollectedPerRun_Text,
             std::to_string(2 * static_cast<std::int64_t>(currentRunDataCollected)));
    co_await engine::WaitForSeconds(kDoubleAnimationSeconds);
    SetLabel(m_FinalCurrency, std::to_string(GameController::DataCurrency));
    Show(m_BonusPanel, false);
    engine::Services::Events().DesignEvent("double_currency_video");
}

// ---- Exits ---------------------------------------------------------------------------

void UIController::AD_PlayAgainButton() {
    if (m_Leaving) {
        return;
    }
    PlayClick(m_Resume);
    engine::Services::Events().DesignEvent("game_over:retry");
    Retry();
}

void UIController::AD_MainMenuButton() {
    if (m_Leaving) {
        return;
    }
    PlayClick(m_Resume);
    engine::Services::Events().DesignEvent("game_over:menu");
    MainMenuScreen();
}

void UIController::AD_UpgradeScreen() {
    if (m_Leaving) {
        return;
    }
    PlayClick(m_Resume);
    engine::Services::Events().DesignEvent("game_over:upgrade");
    UpgradeScreen();
}

void UIController::SendMoreVideosAnalytics() {
    engine::Services::Events().DesignEvent("game_over_more_games_click");
}

void UIController::Retry() {
    // One way out: a second press would queue a second load.
    if (m_Leaving) {
        return;
    }
    m_Leaving = true;
    if (LoadingScreen::instance) {
        LoadingScreen::instance->CallLoadScreen(Transition::FADE_IN);
    }
    SaveBalance();
    SpawnController::EnemiesOnScreen = 0;
    engine::SceneManager::LoadSceneAsync(scene().BuildIndex());
}

void UIController::MainMenuScreen() {
    if (m_Leaving) {
        return;
    }
    m_Leaving = true;
    StartCoroutine(GoToMainMenu());
}

void UIController::UpgradeScreen() {
    if (m_Leaving) {
        return;
    }
    m_Leaving = true;
    StartCoroutine(GoToUpgrades());
}

engine::Routine UIController::GoToMainMenu() {
    DestroyAllEnemiesOnScreen();
    engine::Time::SetTimeScale(1.0f);
    if (LoadingScreen::instance) {
        LoadingScreen::instance->CallLoadScreen(Transition::FADE_IN);
    }
    co_await engine::WaitForSeconds(kMenuFadeSeconds);
    co_await engine::NextFrame();
    SaveBalance();
    engine::SceneManager::LoadSceneAsync(m_MenuScene);
}

engine::Routine UIController::GoToUpgrades() {
    DestroyAllEnemiesOnScreen();
    engine::Time::SetTimeScale(1.0f);
    Show(m_LoadingScreen, true);
    MainMenu::StartWithUpgradesOpen = true;
    if (m_AudioListener) {
        m_AudioListener->SetEnabled(false);
    }
    co_await engine::WaitForSeconds(kUpgradesCoverSeconds);
    SaveBalance();
    engine::SceneManager::LoadSceneAsync(m_MenuScene);
}

void UIController::ResetStatics() {
    instance = nullptr;
    PlayerReviveEvent.Clear();
}

}  // namespace dashfall
