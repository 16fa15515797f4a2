#pragma once

#include "run/GameData.h"

namespace engine {
class Scene;
}

namespace dashfall {

class UIController;
struct PlayerParts;
struct WaveData;

/// Builds the run's interface: the HUD (wave, Data, life bar and life, combo, rank
/// message, pause button), the ready-go banner, the hit flash, the pause panel, the two
/// continue offers, the revival banner, the final screen (background and result layers,
/// progress bar with its checkpoint marks, double-Data offer, exits) and the loading
/// cover, and wires the player's life bar into it. With waves, the final screen gets the
/// checkpoint list and one mark per checkpoint; waves must outlive the scene.
///
/// Element names, for people and `{"button":NAME}`:
/// - buttons: PauseButton, ResumeButton; ContinueVideoButton, DeclineVideoButton (video
///   offer); ContinueDataButton, DeclineDataButton (Data offer); DoubleDataButton,
///   PlayAgainButton, MainMenuButton, UpgradesButton, MoreGamesButton (final screen);
/// - labels: StageText, ScoreText, LifeText, ComboText, RankText, ReadyGoText,
///   PaidLifePriceText, PaidLifeCurrencyText, RevivalText, MissionPercentageText,
///   DataCollectedText, FinalCurrencyText, DoubleDataText;
/// - groups: HUD, ReadyGo, DamageScreen, PauseMenu, ExtraLifePanel, PaidExtraLifePanel,
///   RevivalPanel, GameOverBG, GameOverResult, GameOverLabel, MissionCompleteLabel,
///   ProgressBar, CheckpointMark0.., BonusPanel, LoadingCover.
UIController& BuildRunInterface(engine::Scene& scene, const GameData& data, PlayerParts& player,
                                int menuSceneIndex, const WaveData* waves = nullptr);

/// The full-screen transition cover (LoadingScreen) that the menu and the run uncover on
/// their first frame; it starts covered.
void BuildLoadingScreen(engine::Scene& scene);

}  // namespace dashfall
