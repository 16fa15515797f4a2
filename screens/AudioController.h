#pragma once

#include "platform/scene/Component.h"
#include "run/SaveKeys.h"

#include <vector>

namespace engine {
class AudioSource;
}

namespace dashfall {

/// The two sound settings: sound effects on or off and music on or off. Keeps them in the
/// store, applies them to the sources it is given, and tells every sound-playing
/// component whether sound is muted.
class AudioController : public engine::Component {
public:
    /// "Sound" and "Music": 1 on, 0 off, absent on; anything but 0 counts as on.
    static inline const FlagKey& SOUND = SaveKeys::Sound;
    static inline const FlagKey& MUSIC = SaveKeys::Music;

    /// The sources that play sound effects (scene); null entries are skipped.
    std::vector<engine::AudioSource*> m_SoundEmmiterObjects;
    /// The sources that play music (scene); null entries are skipped.
    std::vector<engine::AudioSource*> m_MusicEmmiterObjects;

    /// The saved "Sound" is 0.
    static bool IsSoundMute() { return !SOUND.NonZero(); }
    /// The saved "Music" is 0.
    static bool IsMusicMute() { return !MUSIC.NonZero(); }

    /// Re-applies (and re-saves) the saved settings.
    void Start() override;

    void TurnOnSounds() { SetSounds(true); }
    void TurnOffSounds() { SetSounds(false); }
    void TurnOnMusic() { SetMusic(true); }
    void TurnOffMusic() { SetMusic(false); }

private:
    void SetSounds(bool on);
    void SetMusic(bool on);
};

}  // namespace dashfall
