#pragma once

#include "platform/audio/MusicPiece.h"

namespace engine {

/// Writes the game's music from note lists: a driving synthwave main theme, the boss
/// intro and boss loop, the menu loop and the short fanfares. Each piece comes back as
/// its score (MusicPiece), which writes it out as interleaved stereo at 44100 Hz, whole
/// or a stretch at a time, not yet levelled (the synth levels every clip). The loops
/// wrap around their end, so the loop point is seamless.
class MusicComposer {
public:
    /// 24 s loop, 120 beats per minute, A minor.
    static MusicPiece MainTheme();
    /// Exactly 7 s of build-up before the boss loop takes over.
    static MusicPiece BossIntro();
    /// 19.2 s loop, 150 beats per minute, E minor.
    static MusicPiece BossThemeLoop();
    /// 19.2 s loop, 100 beats per minute, calm.
    static MusicPiece MenuTheme();
    /// 1 s: the run music comes back after it.
    static MusicPiece RevivalFanfare();
    static MusicPiece VictoryFanfare();
    static MusicPiece GameOver();
};

}  // namespace engine
