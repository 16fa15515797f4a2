/*
 * Passes the saved tier levels to the main menu at the start, and wipes the career on request.
 * Both paths share ReapplyTiers, which reads the levels back from SaveKeys, so a reset has to
 * write its zeros before calling it. The reset reaches live slots through the static event and
 * then loads the game scene.
 */
#include "menu/UpgradesController.h"

#include "menu/CyberExplosionScriptable.h"
#include "menu/ExtraDamage.h"
#include "menu/HyperStrike.h"
#include "menu/MainMenu.h"
#include "menu/SparkSettings.h"
#include "platform/input/Input.h"
#include "platform/scenes/SceneManager.h"
#include "run/GameController.h"
#include "run/SaveKeys.h"
#include "run/WaveSpotsScriptable.h"

#include <array>
#include <string_view>

namespace dashfall {
namespace {

// Added per frame: at 60 frames a second, one second of holding gives 60000.
constexpr std::int32_t kShortcutData = 1000;

// The reset clears the saved keys of the slots named here, so a further upgrade must be added.
constexpr std::array<std::string_view, 5> kSlotKeyNames{
    SaveKeys::SLOT_EXTRA_LIFE, SaveKeys::SLOT_DAMAGE, SaveKeys::SLOT_HYPER_STRIKE,
    SaveKeys::SLOT_SPARK, SaveKeys::SLOT_CYBER_EXPLOSION};

}  // namespace

void UpgradesController::Start() {
    instance = this;
    ReapplyTiers();
}

// Needs MainMenu::instance and does nothing without it. Extra Life has no call here, since its
// effect is the saved PlayerLife count and not a tier.
void UpgradesController::ReapplyTiers() {
    MainMenu* menu = MainMenu::instance;
    if (!menu) {
        return;
    }
    menu->Damage(SaveKeys::CurrentUpgradeLevelExtraDamage.Get(), m_Damage, false);
    menu->HyperStrike(SaveKeys::CurrentUpgradeLevelHyperStrike.Get(), m_HyperStrike, false);
    menu->CyberExplosion(SaveKeys::CurrentUpgradeLevelCyberExplosion.Get(), m_CyberExplosion,
                         false);
    menu->Spark(SaveKeys::CurrentUpgradeLevelSpark.Get(), m_Spark, false);
}

void UpgradesController::Update() {
    if (engine::Input::GetKey(engine::KeyCode::Space)) {
        GameController::DataCurrency += kShortcutData;
    }
}

void UpgradesController::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void UpgradesController::ResetUpgrades() {
    SaveKeys::MilestoneLockFirstCheckPoint.Set(true);
    SaveKeys::MaxProgressAchieved.Set(0.0f);
    SaveKeys::Tutorial.Set(true);
    SaveKeys::PlayerLife.Set(0);
    SaveKeys::CurrentUpgradeLevelExtraDamage.Set(0);
    SaveKeys::CurrentUpgradeLevelHyperStrike.Set(0);
    SaveKeys::CurrentUpgradeLevelSpark.Set(0);
    SaveKeys::CurrentUpgradeLevelCyberExplosion.Set(0);
    // The milestones are locked again with true, one per listed wave, whereas the slot locks below
    // are cleared with false.
    if (m_WaveSpots) {
        for (const Spots& spot : m_WaveSpots->spots) {
            SaveKeys::MilestoneLock(spot.wave).Set(true);
        }
    }
    SaveKeys::BonusLevel.Set(0);
    // Reaches enabled slots, whose currentLevel in memory would otherwise keep the old value. The
    // loop after it writes the saved keys by name, which also covers slots that are disabled or
    // not loaded.
    ResetUpgradeLevelsEvent.Raise();
    for (std::string_view keyName : kSlotKeyNames) {
        SaveKeys::SlotLock(keyName).Set(false);
        SaveKeys::SlotLockPanel(keyName).Set(false);
        SaveKeys::SlotLevel(keyName).Set(0);
    }
    SaveKeys::PlayerLife.Set(0);
    SaveKeys::DamageIsOn.Set(false);
    SaveKeys::HyperStrikeIsOn.Set(false);
    SaveKeys::SparkIsOn.Set(false);
    SaveKeys::CyberExplosionIsOn.Set(false);
    // Comes after the levels are zeroed; earlier it would hand the old tiers to the menu again.
    ReapplyTiers();
    engine::SceneManager::LoadSceneAsync(m_GameScene);
}

void UpgradesController::ResetStatics() {
    instance = nullptr;
    ResetUpgradeLevelsEvent.Clear();
}

}  // namespace dashfall
