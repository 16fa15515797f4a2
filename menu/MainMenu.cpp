/*
 * Drives the menu from its first frame to the hand-over to the run scene. FirstFrame loads the
 * saved balance, prepares the LoadGame routine that StartGame later consumes, and shows the
 * opening screen. A press binds a slot through SetInfo, UpdateHold fills the bar frame by frame,
 * and a full bar calls TryToBuy, which works on the level, price and upgrade that SetInfo copied.
 * Upgrade then writes the bought tier's values into saved keys. Clicks, the charge loop and the
 * fanfares share one audio source, so a new clip takes the place of the one before.
 */
#include "menu/MainMenu.h"

#include "menu/CyberExplosionScriptable.h"
#include "menu/ExtraDamage.h"
#include "menu/HyperStrike.h"
#include "menu/LoadingScreen.h"
#include "menu/SparkSettings.h"
#include "menu/UpgradeSlot.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"
#include "platform/scenes/SceneManager.h"
#include "platform/services/Services.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/GameController.h"
#include "run/SaveKeys.h"
#include "run/SessionController.h"
#include "run/SpawnController.h"
#include "screens/AudioController.h"
#include "toolkit/DebugLog.h"

#include <string>

namespace dashfall {
namespace {

// Long enough for the cover to close before the scene swaps.
constexpr float kCoverSeconds = 0.6f;
// The charge sound starts low and rises while the bar fills.
constexpr float kChargeStartPitch = 0.2f;
constexpr float kChargeTopPitch = 2.0f;
// One second of holding lifts the pitch from 0.2 to about 1.6, which stays under the cap of 2.0.
constexpr float kChargePitchPerSecond = 1.4f;
// Sums of frame deltas land a hair below 1 after exactly one second of holding.
constexpr float kFullFill = 0.9999f;

// Tolerates a null object, so a panel that was not wired up is skipped.
void Show(engine::GameObject* object, bool visible) {
    if (object) {
        object->SetActive(visible);
    }
}

// Gives the tier at a zero-based level, or null when the upgrade is null, is another kind of
// asset, or has no such tier. With 5 tiers, level 4 gives the last one and level 5 gives null.
template <class Asset, class Tier>
const Tier* TierOf(const UpgradeScriptable* upgrade, std::int32_t level) {
    const auto* asset = dynamic_cast<const Asset*>(upgrade);
    if (!asset || level < 0 || static_cast<std::size_t>(level) >= asset->tiers.size()) {
        return nullptr;
    }
    return &asset->tiers[static_cast<std::size_t>(level)];
}

void Design(const std::string& name) {
    engine::Services::Events().DesignEvent(name);
}

}  // namespace

void MainMenu::Awake() {
    instance = this;
    SessionController::CountSession();
}

void MainMenu::OnEnable() {
    // The time scale is global, so a value left behind by another scene is undone here.
    engine::Time::SetTimeScale(1.0f);
    m_Audio = gameObject().GetComponent<engine::AudioSource>();
}

void MainMenu::Start() {
    StartCoroutine(FirstFrame());
}

// The balance is read before anything shows it, and the start wave goes back to 0 so an earlier
// checkpoint choice does not survive into this visit. Everything is hidden before the opening
// screen is shown, because the screens may have been built visible.
engine::Routine MainMenu::FirstFrame() {
    GameController::DataCurrency = SaveKeys::DataCurrency.Get();
    SaveKeys::ButtonInfoStartWave.Set(0);
    m_LoadGameBody = LoadGame();
    CloseAllScreens();
    Show(m_CurrencyPanel, true);
    // Falls back to the title when the upgrade screen is requested but not set. The request flag
    // stays up until LoadGame clears it.
    Show(StartWithUpgradesOpen && m_UpgradesScreen ? m_UpgradesScreen : m_TitleScreen, true);
    co_return;
}

void MainMenu::Update() {
    const std::int64_t balance = GameController::DataCurrency;
    // The shown balance starts at -1, so a balance of 0 is still written the first time. A
    // purchase made by UpdateHold below appears in the next frame's text.
    if (m_DataCurrency && balance != m_ShownBalance) {
        m_ShownBalance = balance;
        m_DataCurrency->text = std::to_string(balance);
    }
    UpdateHold();
}

void MainMenu::OnDestroy() {
    // A newer menu may have taken over the instance in its Awake; it must not be cleared by the
    // old one.
    if (instance == this) {
        instance = nullptr;
    }
}

void MainMenu::CloseAllScreens() {
    Show(m_CurrencyPanel, false);
    Show(m_TitleScreen, false);
    Show(m_UpgradesScreen, false);
    Show(m_MilestonePanel, false);
    Show(m_ConfirmationPopUp, false);
    Show(m_OptionsPanel, false);
}

void MainMenu::PlayClip(const std::string& clip) {
    if (m_Audio && !clip.empty() && !AudioController::IsSoundMute()) {
        m_Audio->SetClip(clip);
        m_Audio->Play();
    }
}

void MainMenu::StartGame() {
    Show(m_CurrencyPanel, false);
    // The routine is prepared once per visit; a second press finds it running or done.
    if (m_LoadGameBody.Valid()) {
        m_StartedGame = true;
        m_LoadGameCoroutine = StartCoroutine(std::move(m_LoadGameBody));
    }
}

void MainMenu::ShowMilestonePanel() {
    // The key is a lock: nonzero means the first checkpoint is still closed, so there is nothing
    // to choose from.
    if (SaveKeys::MilestoneLockFirstCheckPoint.NonZero()) {
        StartGame();
        Design("level_start_from:start");
    } else {
        PlayClip(m_OpenButtonClick);
        Show(m_CurrencyPanel, true);
        Show(m_TitleScreen, true);
        Show(m_MilestonePanel, true);
    }
    Design("main_menu:start");
}

void MainMenu::CloseMilestonePanel() {
    PlayClip(m_CloseButtonClick);
    Show(m_CurrencyPanel, true);
    Show(m_MilestonePanel, false);
    Show(m_LoadingPanel, false);
    // A checkpoint chosen but not confirmed must not carry over into a later free start.
    Show(m_ConfirmationPopUp, false);
    // The choice lives in two places, the saved wave and the static flag, and both have to be
    // cleared together.
    SaveKeys::ButtonInfoStartWave.Set(0);
    SpawnController::StartFromWaveX = false;
    Show(m_TitleScreen, true);
}

void MainMenu::OpenStatus() {
    PlayClip(m_OpenButtonClick);
    Show(m_CurrencyPanel, true);
    Show(m_TitleScreen, false);
    Show(m_UpgradesScreen, true);
    Design("main_menu:shop");
}

void MainMenu::CloseStatus() {
    PlayClip(m_CloseButtonClick);
    Show(m_CurrencyPanel, true);
    Show(m_UpgradesScreen, false);
    Show(m_TitleScreen, true);
}

void MainMenu::PlaySound(SoundClip soundClip) {
    const std::string* clip = nullptr;
    switch (soundClip) {
        case SoundClip::OPEN_PANEL:
            clip = &m_OpenButtonClick;
            break;
        case SoundClip::CLOSE_PANEL:
            clip = &m_CloseButtonClick;
            break;
        case SoundClip::ERROR_NOISE:
            clip = &m_ErrorNoise;
            break;
    }
    // A value outside the three cases leaves clip null, and nothing plays.
    if (clip && m_Audio && !clip->empty()) {
        m_Audio->SetClip(*clip);
        m_Audio->Play();
    }
}

engine::Routine MainMenu::LoadGame() {
    if (LoadingScreen::instance) {
        LoadingScreen::instance->CallLoadScreen(Transition::FADE_IN);
    }
    PlayClip(m_StartGameClick);
    Show(m_UpgradesScreen, false);
    Show(m_TitleScreen, false);
    Show(m_MilestonePanel, false);
    // Cleared on the way out, so the next visit to the menu opens on the title unless asked again.
    StartWithUpgradesOpen = false;
    co_await engine::WaitForSeconds(kCoverSeconds);
    engine::SceneManager::LoadSceneAsync(m_GameScene);
    co_await engine::NextFrame();
}

// Takes a snapshot of the slot for the purchase. A null slot leaves the other copies as they were,
// which is harmless to TryToBuy since it tests the slot first.
void MainMenu::SetInfo(UpgradeSlot* newSlot) {
    slot = newSlot;
    UpgradeSlot::instance = newSlot;
    if (!slot) {
        return;
    }
    m_CurrentLevel = slot->currentLevel;
    m_CurrentUpgrade = slot->UpgradeSettings();
    m_CurrentUpgradeID = slot->upgradeID;
    // Past the last level there is no next price.
    const std::int32_t* price =
        m_CurrentUpgrade ? m_CurrentUpgrade->PriceAt(m_CurrentLevel) : nullptr;
    // The 0 stands for "no price", not "free": TryToBuy asks PriceAt again before it compares
    // balances.
    m_CurrentPrice = price ? *price : 0;
}

// Sells the level recorded by SetInfo. At level 2 it charges price 2, applies tier 2 and saves
// level 3. The recorded level and price are not advanced here, so SetInfo must run again before
// another purchase.
void MainMenu::TryToBuy() {
    // A slot already at its last level has nothing left to sell.
    if (!slot || !m_CurrentUpgrade || !m_CurrentUpgrade->PriceAt(m_CurrentLevel)) {
        return;
    }
    // A balance equal to the price is enough.
    if (GameController::DataCurrency < m_CurrentPrice) {
        if (UpgradeSlot::instance) {
            UpgradeSlot::instance->ErrorFeedback();
        }
        PlayClip(m_ErrorNoise);
        return;
    }
    for (const auto& callback : m_AnimationCallback) {
        if (callback) {
            callback();
        }
    }
    Talbrook::DebugLog::Log("current price " + std::to_string(m_CurrentPrice));
    // The charge sound left the shared source looping at a raised pitch, which would distort the
    // fanfare.
    if (m_Audio) {
        m_Audio->SetLoop(false);
        m_Audio->SetPitch(1.0f);
    }
    PlayClip(m_UpgradeFanfare);
    // Runs before the slot's level goes up, because tiers are indexed by the level held before the
    // purchase.
    Upgrade(m_CurrentUpgradeID);
    GameController::DataCurrency -= m_CurrentPrice;
    SaveKeys::DataCurrency.Set(GameController::DataCurrency);
    slot->currentLevel += 1;
    SaveKeys::SlotLevel(slot->m_KeyName).Set(slot->currentLevel);
    // With 5 levels, the purchase made at level 4 reaches 5 and locks the slot.
    if (slot->currentLevel >= m_CurrentUpgrade->Levels()) {
        slot->SetIsLocked(true);
        SaveKeys::SlotLock(slot->m_KeyName).Set(true);
        const auto fanfare = engine::AudioSource::Library().Get(m_UpgradeFanfare);
        // A fanfare missing from the library counts as length 0, so the second one plays without a
        // wait.
        StartCoroutine(MaxLevelFanfareAfter(fanfare ? fanfare->Length() : 0.0));
    }
    Talbrook::DebugLog::Log("Level" + std::to_string(m_CurrentLevel));
    engine::Services::Events().ResourceEvent(engine::ResourceFlow::Sink, "data",
                                             static_cast<float>(m_CurrentPrice), slot->m_KeyName,
                                             "level" + std::to_string(slot->currentLevel));
}

engine::Routine MainMenu::MaxLevelFanfareAfter(double seconds) {
    // The max-level fanfare follows the upgrade fanfare instead of cutting it off.
    if (seconds > 0.0) {
        // Waits in real time, so the time scale cannot shift the second fanfare against the first.
        co_await engine::WaitForSecondsRealtime(static_cast<float>(seconds));
    }
    PlayClip(m_MaxLevelFanfare);
}

// The ids are those the slots carry in upgradeID; an id outside 1 to 5 writes nothing here.
void MainMenu::Upgrade(std::int32_t upgradeID) {
    switch (upgradeID) {
        case 1:
            ExtraLife();
            break;
        case 2:
            Damage(m_CurrentLevel, m_CurrentUpgrade, true);
            break;
        case 3:
            HyperStrike(m_CurrentLevel, m_CurrentUpgrade, true);
            break;
        case 4:
            Spark(m_CurrentLevel, m_CurrentUpgrade, true);
            break;
        case 5:
            CyberExplosion(m_CurrentLevel, m_CurrentUpgrade, true);
            break;
        default:
            break;
    }
}

void MainMenu::ExtraLife() {
    // Adds one life whatever the slot's level, and the saturating sum keeps a huge saved count
    // from wrapping to a negative one.
    SaveKeys::PlayerLife.Set(SaturatingInt32::Add(SaveKeys::PlayerLife.Get(), 1));
    Design("upgrade:life:level" + std::to_string(SaveKeys::PlayerLife.Get()));
}

void MainMenu::Damage(std::int32_t level, const UpgradeScriptable* upgrade, bool unlock) {
    SaveKeys::CurrentUpgradeLevelExtraDamage.Set(level);
    if (unlock) {
        SaveKeys::DamageIsOn.Set(true);
    }
    // A saved index past the asset's tiers (an edited save) writes no tier values.
    if (const auto* tier = TierOf<ExtraDamage, ExtraDamageTier>(upgrade, level)) {
        SaveKeys::PlayerExtraDamage.Set(static_cast<float>(tier->damage));
    }
    Design("upgrade:damage:level" + std::to_string(SaveKeys::CurrentUpgradeLevelExtraDamage.Get()));
}

void MainMenu::HyperStrike(std::int32_t level, const UpgradeScriptable* upgrade, bool unlock) {
    if (unlock) {
        SaveKeys::HyperStrikeIsOn.Set(true);
    }
    SaveKeys::CurrentUpgradeLevelHyperStrike.Set(level);
    // Inside this method the plain name HyperStrike means the method itself, so the asset type
    // needs its namespace.
    if (const auto* tier = TierOf<dashfall::HyperStrike, HyperStrikeTier>(upgrade, level)) {
        SaveKeys::HyperStrikeTimeToActivate.Set(tier->timeToActivate);
        SaveKeys::HyperStrikeMaxDamageCapacity.Set(tier->maxDamageCapacity);
    }
    Design("upgrade:charge:level" + std::to_string(SaveKeys::CurrentUpgradeLevelHyperStrike.Get()));
}

void MainMenu::Spark(std::int32_t level, const UpgradeScriptable* upgrade, bool unlock) {
    SaveKeys::CurrentUpgradeLevelSpark.Set(level);
    if (unlock) {
        SaveKeys::SparkIsOn.Set(true);
    }
    if (const auto* tier = TierOf<SparkSettings, SparkTier>(upgrade, level)) {
        SaveKeys::SparkChanceToSpawn.Set(tier->chanceToSpawn);
        SaveKeys::SparkLifeTime.Set(tier->lifeTime);
        SaveKeys::SparkDamage.Set(tier->damage);
        SaveKeys::SparkFireRate.Set(tier->fireRate);
    }
    Design("upgrade:spark:level" + std::to_string(SaveKeys::CurrentUpgradeLevelSpark.Get()));
}

void MainMenu::CyberExplosion(std::int32_t level, const UpgradeScriptable* upgrade, bool unlock) {
    SaveKeys::CurrentUpgradeLevelCyberExplosion.Set(level);
    if (unlock) {
        SaveKeys::CyberExplosionIsOn.Set(true);
    }
    if (const auto* tier = TierOf<CyberExplosionScriptable, CyberExplosionTier>(upgrade, level)) {
        SaveKeys::CyberExplosionChanceToSpawn.Set(tier->chance);
        SaveKeys::CyberExplosionDamage.Set(tier->damage);
    }
    Design("upgrade:cyberexplosion:level" +
           std::to_string(SaveKeys::CurrentUpgradeLevelCyberExplosion.Get()));
}

// Expects m_CurrentSlider to be set already, since UpdateHold fills that bar. The clip set here is
// not played; the first frame of the fill replaces it with the charge loop.
void MainMenu::OnHoldUpgradeButton(engine::GameObject* upgradeSlot) {
    if (m_Audio) {
        m_Audio->SetClip(m_UpgradeNoise);
    }
    m_IsPressingButton = true;
    SetInfo(upgradeSlot ? upgradeSlot->GetComponent<UpgradeSlot>() : nullptr);
}

void MainMenu::OnReleaseUpgradeButton(engine::Image* slider) {
    m_IsPressingButton = false;
    if (slider) {
        slider->fillAmount = 0.0f;
    }
}

// Runs one step of the hold per frame: idle frames rearm the charge sound, the first held frame
// starts it, and later ones raise bar and pitch until the purchase.
void MainMenu::UpdateHold() {
    if (!m_IsPressingButton) {
        if (m_Audio) {
            // Repeated on idle frames, so a charge clip cut off by a release loses its loop and
            // its raised pitch.
            m_Audio->SetLoop(false);
            m_Audio->SetPitch(1.0f);
        }
        m_CanPlayChargeNoise = true;
        return;
    }
    auto complete = [this] {
        // Ends the hold before buying, so a finger that stays down does not buy again in the next
        // frame.
        m_IsPressingButton = false;
        if (m_Audio) {
            m_Audio->SetLoop(false);
        }
        TryToBuy();  // the fill stays full until the button is released
    };
    if (!m_CurrentSlider) {
        return;
    }
    if (m_CurrentSlider->FillAmount() >= 1.0f) {
        complete();
        return;
    }
    if (m_CanPlayChargeNoise) {
        if (m_Audio) {
            m_Audio->SetClip(m_FillUpgradeBar);
            m_Audio->SetLoop(true);
            if (!AudioController::IsSoundMute()) {
                m_Audio->Play();
            }
            m_Audio->SetPitch(kChargeStartPitch);
        }
        m_CanPlayChargeNoise = false;
    }
    const float dt = engine::Time::DeltaTime();
    // The bar gains 1 per second: at 60 frames a second each frame adds about 0.0167.
    m_CurrentSlider->fillAmount = m_CurrentSlider->FillAmount() + dt;
    if (m_Audio && m_Audio->Pitch() < kChargeTopPitch) {
        m_Audio->SetPitch(m_Audio->Pitch() + dt * kChargePitchPerSecond);
    }
    // A bar that fills in this frame buys in this frame, so a hold of one second buys.
    if (m_CurrentSlider->fillAmount >= kFullFill) {
        m_CurrentSlider->fillAmount = 1.0f;
        complete();
    }
}

void MainMenu::ResetStatics() {
    instance = nullptr;
    StartWithUpgradesOpen = false;
}

}  // namespace dashfall
