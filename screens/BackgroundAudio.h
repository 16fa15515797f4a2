#pragma once

#include "platform/audio/ClipNames.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

#include <string>

namespace engine {
class AudioSource;
}

namespace dashfall {

/// The run scene's music: the main theme, the boss intro and loop when a boss wave
/// starts, a short fanfare at a revive, and fades between them. Every fade waits in game
/// time, so a pause freezes it.
class BackgroundAudio : public engine::Component {
public:
    /// Set when the object is created.
    static inline BackgroundAudio* instance = nullptr;

    /// The volume the music fades up to, 0 to 1 (scene).
    float m_MaxMusicVolume = 1.0f;
    /// The single music source (scene).
    engine::AudioSource* m_Audio = nullptr;
    /// Clip names (scene).
    std::string m_BossIntro{engine::ClipNames::kBossIntro};
    std::string m_BossThemeLoop{engine::ClipNames::kBossThemeLoop};
    std::string m_RevivalFunfare{engine::ClipNames::kRevivalFanfare};
    std::string m_MainTheme{engine::ClipNames::kMainTheme};

    void Awake() override { instance = this; }
    /// Plays the music unless the tutorial is pending (it starts the music itself).
    void Start() override;
    void OnDestroy() override;

    /// Plays the music source unless music is muted.
    void PlayMusic();
    /// Pauses the music source.
    void StopMusic();
    /// Starts BossTime, but only while spawning is allowed.
    void StartBossTime();
    void StartResumeMainMusic();
    void StartRevival();

    static void ResetStatics() { instance = nullptr; }

private:
    engine::Routine BossTime();
    engine::Routine ResumeGameMusic();
    engine::Routine Revival();
    void PlayUnlessMuted();
    /// The volume, seen through a hair of float rounding (0.8 - 8 x 0.1 is 0).
    bool VolumeAbove(float level) const;
    bool VolumeBelow(float level) const;
    void StepVolume(float delta);
};

}  // namespace dashfall
