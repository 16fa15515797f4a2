/*
 * Plays the run's music through one audio source and switches its clips with timed routines. The
 * boss, resume and revival calls each launch a routine that changes clip and volume on that shared
 * source and restarts it through PlayUnlessMuted. With music muted the clip and volume changes
 * still happen, and only the play call is left out.
 */
#include "screens/BackgroundAudio.h"

#include "enemies/Warning.h"
#include "platform/audio/AudioSource.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"
#include "run/SpawnController.h"
#include "run/Tutorial.h"
#include "screens/AudioController.h"

#include <memory>

namespace dashfall {

namespace {

// Volumes move in steps of 0.1 written as floats; within this of a level counts as at it,
// so a fade takes the number of steps its decimal values say.
constexpr float kVolumeSlack = 1e-4f;
constexpr float kFadeStep = 0.1f;

}  // namespace

void BackgroundAudio::Start() {
    if (!Tutorial::IsActive()) {
        PlayMusic();
    }
}

void BackgroundAudio::OnDestroy() {
    // Another instance may have taken over in its Awake by now, and clearing the pointer then
    // would lose it.
    if (instance == this) {
        instance = nullptr;
    }
}

void BackgroundAudio::PlayUnlessMuted() {
    if (m_Audio && !AudioController::IsMusicMute()) {
        m_Audio->Play();
    }
}

bool BackgroundAudio::VolumeAbove(float level) const {
    return m_Audio && m_Audio->Volume() > level + kVolumeSlack;
}

bool BackgroundAudio::VolumeBelow(float level) const {
    return m_Audio && m_Audio->Volume() < level - kVolumeSlack;
}

void BackgroundAudio::StepVolume(float delta) {
    if (!m_Audio) {
        return;
    }
    float v = m_Audio->Volume() + delta;
    // Also catches a step past zero: 0.05 less 0.1 becomes 0.
    if (v < kVolumeSlack) {
        v = 0.0f;  // a fade-out ends at exactly 0
    }
    m_Audio->SetVolume(v);  // the source keeps it within [0, 1]
}

void BackgroundAudio::PlayMusic() {
    PlayUnlessMuted();
}

void BackgroundAudio::StopMusic() {
    if (m_Audio) {
        m_Audio->Pause();
    }
}

void BackgroundAudio::StartBossTime() {
    if (SpawnController::CanSpawn) {
        StartCoroutine(BossTime());
    }
}

void BackgroundAudio::StartResumeMainMusic() {
    StartCoroutine(ResumeGameMusic());
}

void BackgroundAudio::StartRevival() {
    StartCoroutine(Revival());
}

engine::Routine BackgroundAudio::BossTime() {
    // From a volume of 1.0 this takes ten steps of 0.3 seconds, so the intro starts after about
    // three seconds. Without a source VolumeAbove is false and the loop is skipped.
    while (VolumeAbove(0.0f)) {
        StepVolume(-kFadeStep);
        co_await engine::WaitForSeconds(0.3f);
    }
    if (m_Audio) {
        // The fade left the volume at 0, so it is raised before the intro plays.
        m_Audio->SetVolume(m_MaxMusicVolume);
        m_Audio->SetClip(m_BossIntro);
    }
    PlayUnlessMuted();
    if (Warning::instance) {
        Warning::instance->gameObject().SetActive(true);
    }
    co_await engine::WaitForSeconds(7.0f);
    if (m_Audio) {
        m_Audio->SetVolume(m_MaxMusicVolume);
        m_Audio->SetClip(m_BossThemeLoop);
    }
    PlayUnlessMuted();
}

engine::Routine BackgroundAudio::ResumeGameMusic() {
    while (VolumeAbove(0.0f)) {
        StepVolume(-kFadeStep);
        co_await engine::WaitForSeconds(0.3f);
    }
    if (m_Audio) {
        m_Audio->SetClip(m_MainTheme);
    }
    PlayUnlessMuted();
    // The volume climbs from 0; a maximum of 0.8 is reached in eight steps, about 0.8 seconds.
    while (VolumeBelow(m_MaxMusicVolume)) {
        StepVolume(kFadeStep);
        co_await engine::WaitForSeconds(0.1f);
    }
}

engine::Routine BackgroundAudio::Revival() {
    if (!m_Audio) {
        co_return;
    }
    // Read before the clip is replaced, so that the track set before the revival, main or boss,
    // can return.
    const std::shared_ptr<const engine::AudioClip> remembered = m_Audio->Clip();
    m_Audio->SetClip(m_RevivalFunfare);
    PlayUnlessMuted();
    // Keeps a fanfare shorter than the one-second wait from repeating; looping returns only after
    // the fade-in.
    m_Audio->SetLoop(false);
    co_await engine::WaitForSeconds(1.0f);
    m_Audio->SetClip(remembered);
    m_Audio->SetVolume(0.0f);
    PlayUnlessMuted();
    while (VolumeBelow(m_MaxMusicVolume)) {
        StepVolume(kFadeStep);
        co_await engine::WaitForSeconds(0.1f);
    }
    m_Audio->SetLoop(true);
}

}  // namespace dashfall
