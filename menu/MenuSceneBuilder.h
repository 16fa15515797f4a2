#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace dashfall {

class GameData;
class MainMenu;

/// The roots of the menu's screens, for pieces other screens add to them afterwards
/// (each root is also found by its object name).
struct MenuScene {
    MainMenu* menu = nullptr;
    /// "MenuCanvas": the menu's canvas; later children draw on top.
    engine::GameObject* canvas = nullptr;
    /// "TitleScreen", "UpgradesScreen", "OptionsScreen", "CheckpointPanel".
    engine::GameObject* titleScreen = nullptr;
    engine::GameObject* upgradesScreen = nullptr;
    engine::GameObject* optionsScreen = nullptr;
    engine::GameObject* checkpointPanel = nullptr;
};

/// Builds the menu's interface inside the scene's Build call (after the event system and
/// camera): balance, title screen, upgrade screen with its five tabs, slots, unlock
/// panels and details panel, checkpoint panel and confirmation, options with about and
/// reset confirmation, Escape handling, menu music and the transition cover. data must
/// outlive the scene.
///
/// Element names, for people and `{"button":NAME}`:
/// - title: PlayButton, ShopButton, OptionsButton; DataCurrencyText;
/// - upgrade screen: Tab:Life, Tab:Damage, Tab:Charge, Tab:Explosion, Tab:Spark (markers
///   TabLine:KEY, pages TabContent:KEY); per slot KEY (ExtraLife, Damage, HyperStrike,
///   Spark, CyberExplosion): BuyButton:KEY (hold), BuyFill:KEY, PriceText:KEY,
///   LevelText:KEY, Badge:KEY with BadgeCount:KEY, InfoButton:KEY, LockPanel:KEY with
///   UnlockButton:KEY (hold), UnlockSlider:KEY, UnlockPriceText:KEY; CloseUpgradesButton;
///   SkillDetailsPanel with SkillNameText, CurrentInfo:ROW and NextInfo:ROW (ROW: Damage,
///   Chance, Duration, FireRate), Arrow:0..3, CloseDetailsButton;
/// - checkpoints: CheckpointPanel, CheckpointProgressFill, CheckpointPanelMark0..,
///   CheckpointButton:0.. with CheckpointPrice:N, CloseCheckpointsButton;
///   CheckpointConfirmation with ConfirmWaveText, ConfirmPriceText,
///   ConfirmCheckpointButton, CloseConfirmationButton;
/// - options: OptionsScreen, SoundToggle, MusicToggle, AboutButton, ResetButton,
///   CloseOptionsButton; AboutScreen with CloseAboutButton; ResetConfirmation with
///   ResetYesButton, ResetNoButton.
MenuScene BuildMenuScene(engine::Scene& scene, const GameData& data, int runSceneIndex,
                         int menuSceneIndex);

}  // namespace dashfall
