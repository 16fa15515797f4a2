#pragma once

#include <vector>

namespace engine {

/// Writes the game's music from note lists: a driving synthwave main theme, the boss
/// intro and boss loop, the menu loop and the short fanfares. Each piece comes back as
/// interleaved stereo at 44100 Hz, not yet levelled (the synth levels every clip).
/// The loops are built on a circular buffer, so notes and echoes that ring past the end
/// sound again at the start and the loop point is seamless. Pieces are written at half
/// the rate and doubled at the end: nothing in them reaches above 11 kHz, and a few
/// minutes of music are made behind the first screens.
class MusicComposer {
public:
    /// 24 s loop, 120 beats per minute, A minor.
    static std::vector<float> MainTheme();
    /// Exactly 7 s of build-up before the boss loop takes over.
    static std::vector<float> BossIntro();
    /// 19.2 s loop, 150 beats per minute, E minor.
    static std::vector<float> BossThemeLoop();
    /// 19.2 s loop, 100 beats per minute, calm.
    static std::vector<float> MenuTheme();
    /// 1 s: the run music comes back after it.
    static std::vector<float> RevivalFanfare();
    static std::vector<float> VictoryFanfare();
    static std::vector<float> GameOver();
};

}  // namespace engine
