#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace dashfall {

class UpgradeScriptable;
class UpgradeSlot;
class WaveSpotsScriptable;

/// Clips the menu plays for other screens' buttons.
enum class SoundClip : int {
    OPEN_PANEL = 0,
    CLOSE_PANEL = 1,
    ERROR_NOISE = 2,
};

/// The menu scene's main component: loads the balance, shows the title screen (or the
/// upgrade screen when the run asked for it), opens and closes the upgrade screen and the
/// checkpoint panel, runs the upgrade purchases and the hold-to-buy, and starts a run by
/// covering the screen and loading the run scene.
class MainMenu : public engine::Component {
public:
    /// Set when the menu object is created.
    static inline MainMenu* instance = nullptr;
    /// Open on the upgrade screen instead of the title; cleared when a run starts.
    static inline bool StartWithUpgradesOpen = false;

    /// Build index of the run scene.
    int m_GameScene = 0;
    /// Invoked at the start of every successful purchase.
    std::vector<std::function<void()>> m_AnimationCallback;
    /// Clips (names in the clip library).
    std::string m_OpenButtonClick;
    std::string m_CloseButtonClick;
    /// Loops while a hold fills.
    std::string m_FillUpgradeBar;
    std::string m_StartGameClick;
    /// Set when a hold starts.
    std::string m_UpgradeNoise;
    std::string m_UpgradeFanfare;
    /// Not enough Data; also the ERROR_NOISE of PlaySound.
    std::string m_ErrorNoise;
    /// The last level was bought; plays once the upgrade fanfare is over.
    std::string m_MaxLevelFanfare;
    /// The menu's own audio source, looked up each time the menu is enabled.
    engine::AudioSource* m_Audio = nullptr;
    /// The charge sound may start.
    bool m_CanPlayChargeNoise = true;
    /// The balance display.
    engine::GameObject* m_CurrencyPanel = nullptr;
    engine::GameObject* m_TitleScreen = nullptr;
    engine::GameObject* m_UpgradesScreen = nullptr;
    /// Hidden when the checkpoint panel is closed.
    engine::GameObject* m_LoadingPanel = nullptr;
    /// The checkpoint choice panel and its confirmation.
    engine::GameObject* m_MilestonePanel = nullptr;
    engine::GameObject* m_ConfirmationPopUp = nullptr;
    engine::GameObject* m_OptionsPanel = nullptr;
    /// The balance, refreshed each frame.
    engine::Text* m_DataCurrency = nullptr;
    /// The checkpoint list; no menu operation reads it.
    const WaveSpotsScriptable* m_WaveSpots = nullptr;
    /// The prepared routine LoadGame.
    engine::RoutineHandle m_LoadGameCoroutine;
    /// A hold on a buy button is under way.
    bool m_IsPressingButton = false;
    /// The fill bar of the hold under way (the bound slot's).
    engine::Image* m_CurrentSlider = nullptr;

    /// The purchase under way.
    UpgradeSlot* slot = nullptr;
    const UpgradeScriptable* m_CurrentUpgrade = nullptr;
    std::int32_t m_CurrentUpgradeID = 0;
    /// Price of the slot's next level (0 when it has none).
    std::int32_t m_CurrentPrice = 0;
    /// The slot's level when it was selected.
    std::int32_t m_CurrentLevel = 0;

    engine::AudioSource* Audio() const { return m_Audio; }
    const UpgradeScriptable* CurrentUpgrade() const { return m_CurrentUpgrade; }
    std::int32_t CurrentUpgradeID() const { return m_CurrentUpgradeID; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Hides the balance display and starts the prepared LoadGame routine (once).
    void StartGame();
    /// A run is on its way: later starts and confirmations do nothing.
    bool IsStartingGame() const { return m_StartedGame; }
    /// The start button: straight into a run until a checkpoint is open, else the panel.
    void ShowMilestonePanel();
    void CloseMilestonePanel();
    /// Open and close the upgrade screen.
    void OpenStatus();
    void CloseStatus();
    /// Plays the matching clip without testing the sound setting.
    void PlaySound(SoundClip soundClip);

    // Purchases.
    /// Makes slot the current one (and UpgradeSlot::instance) and reads its next price.
    void SetInfo(UpgradeSlot* slot);
    /// Buys the current slot's next level when the balance pays for it.
    void TryToBuy();
    /// Applies one level of that upgrade at m_CurrentLevel with m_CurrentUpgrade.
    void Upgrade(std::int32_t upgradeID);
    void ExtraLife();
    void Damage(std::int32_t level, const UpgradeScriptable* upgrade, bool unlock);
    void HyperStrike(std::int32_t level, const UpgradeScriptable* upgrade, bool unlock);
    void Spark(std::int32_t level, const UpgradeScriptable* upgrade, bool unlock);
    void CyberExplosion(std::int32_t level, const UpgradeScriptable* upgrade, bool unlock);

    // Hold to buy.
    /// The press of a slot's buy button; upgradeSlot carries the UpgradeSlot.
    void OnHoldUpgradeButton(engine::GameObject* upgradeSlot);
    /// Its release: the hold ends and the bar empties.
    void OnReleaseUpgradeButton(engine::Image* slider);

    static void ResetStatics();

private:
    engine::Routine FirstFrame();
    /// The way into the run scene.
    engine::Routine LoadGame();
    engine::Routine MaxLevelFanfareAfter(double seconds);
    void CloseAllScreens();
    /// Plays a clip on the menu's source unless sounds are off.
    void PlayClip(const std::string& clip);
    void UpdateHold();

    engine::Routine m_LoadGameBody;
    bool m_StartedGame = false;
    std::int64_t m_ShownBalance = -1;
};

}  // namespace dashfall
