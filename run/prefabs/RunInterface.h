#pragma once

#include "run/GameData.h"

namespace engine {
class Scene;
}

namespace dashfall {

class UIController;
struct PlayerParts;

/// Builds the run's interface: the HUD (wave, Data, life bar and life, combo, rank
/// message, pause button), the ready-go banner, the hit flash, the pause panel, the
/// final screen and the transition cover, and wires the player's life bar into it.
///
/// Element names, for people and `{"button":NAME}`: PauseButton, ResumeButton,
/// PlayAgainButton, MainMenuButton; labels StageText, ScoreText, LifeText, ComboText,
/// RankText; groups HUD, PauseMenu, GameOverBG, GameOverResult, ReadyGo, DamageScreen.
UIController& BuildRunInterface(engine::Scene& scene, const GameData& data, PlayerParts& player,
                                int menuSceneIndex);

/// The full-screen transition cover (LoadingScreen) that the menu and the run uncover on
/// their first frame; it starts covered.
void BuildLoadingScreen(engine::Scene& scene);

}  // namespace dashfall
