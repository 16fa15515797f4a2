#pragma once

#include "run/SaveKeys.h"

#include <cstdint>

namespace dashfall {

/// Counters of ended runs and total play time, kept in the store.
class GamesController {
public:
    static inline const IntKey& GAMES_COUNT = SaveKeys::GAMES_COUNT;
    static inline const FloatKey& GAME_PLAY_TIME_COUNT = SaveKeys::GAME_PLAY_TIME_COUNT;

    /// Runs ended since installation (deaths, continued or not, and victories).
    static std::int32_t GamesCount() { return GAMES_COUNT.Get(); }
    static void SetGamesCount(std::int32_t value) { GAMES_COUNT.Set(value); }
    /// Seconds of game time played since installation.
    static float GamePlayTime() { return GAME_PLAY_TIME_COUNT.Get(); }
    static void SetGamePlayTime(float seconds) { GAME_PLAY_TIME_COUNT.Set(seconds); }

    /// One more ended run.
    static void CountGame();
    /// Adds the seconds of one run.
    static void CountGamePlayTime(float time);
};

}  // namespace dashfall
