#include "menu/MainMenu.h"

#include "menu/LoadingScreen.h"
#include "platform/audio/AudioSource.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"
#include "platform/scenes/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "run/GameController.h"
#include "run/SaveKeys.h"
#include "run/SessionController.h"
#include "screens/AudioController.h"

#include <string>

namespace dashfall {
namespace {

// Long enough for the cover to close before the scene swaps.
constexpr float kCoverSeconds = 0.6f;

void Show(engine::GameObject* object, bool visible) {
    if (object) {
        object->SetActive(visible);
    }
}

}  // namespace

void MainMenu::Awake() {
    instance = this;
    SessionController::CountSession();
}

void MainMenu::OnEnable() {
    engine::Time::SetTimeScale(1.0f);
    m_Audio = gameObject().GetComponent<engine::AudioSource>();
}

void MainMenu::Start() {
    StartCoroutine(FirstFrame());
}

engine::Routine MainMenu::FirstFrame() {
    GameController::DataCurrency = SaveKeys::DataCurrency.Get();
    SaveKeys::ButtonInfoStartWave.Set(0);
    m_LoadGameBody = LoadGame();
    CloseAllScreens();
    Show(m_CurrencyPanel, true);
    // Until the menu has its upgrade screen, a run that asked for it lands on the title,
    // so the player is never left without a way to play.
    Show(StartWithUpgradesOpen && m_UpgradesScreen ? m_UpgradesScreen : m_TitleScreen, true);
    co_return;
}

void MainMenu::Update() {
    const std::int64_t balance = GameController::DataCurrency;
    if (m_DataCurrency && balance != m_ShownBalance) {
        m_ShownBalance = balance;
        m_DataCurrency->text = std::to_string(balance);
    }
}

void MainMenu::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void MainMenu::CloseAllScreens() {
    Show(m_CurrencyPanel, false);
    Show(m_TitleScreen, false);
    Show(m_UpgradesScreen, false);
}

void MainMenu::StartGame() {
    Show(m_CurrencyPanel, false);
    // The routine is prepared once per visit; a second press finds it running or done.
    if (m_LoadGameBody.Valid()) {
        m_LoadGameCoroutine = StartCoroutine(std::move(m_LoadGameBody));
    }
}

engine::Routine MainMenu::LoadGame() {
    if (LoadingScreen::instance) {
        LoadingScreen::instance->CallLoadScreen(Transition::FADE_IN);
    }
    if (m_Audio && !AudioController::IsSoundMute()) {
        m_Audio->SetClip(m_StartGameClick);
        m_Audio->Play();
    }
    Show(m_UpgradesScreen, false);
    Show(m_TitleScreen, false);
    StartWithUpgradesOpen = false;
    co_await engine::WaitForSeconds(kCoverSeconds);
    engine::SceneManager::LoadSceneAsync(m_GameScene);
    co_await engine::NextFrame();
}

void MainMenu::ResetStatics() {
    instance = nullptr;
    StartWithUpgradesOpen = false;
}

}  // namespace dashfall
