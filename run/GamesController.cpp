/*
 * Adds to the stored totals by read, add and write; the run count saturates.
 */
#include "run/GamesController.h"

#include "run/SaturatingInt32.h"

namespace dashfall {

void GamesController::CountGame() {
    SetGamesCount(SaturatingInt32::Add(GamesCount(), 1));
}

void GamesController::CountGamePlayTime(float time) {
    SetGamePlayTime(GamePlayTime() + time);
}

}  // namespace dashfall
