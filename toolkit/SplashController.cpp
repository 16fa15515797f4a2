/*
 * Runs the splash as coroutines that meet in two shared fields, m_VideoFinished and m_Load. Start
 * launches FirstFrame, which begins the background load, starts tap polling if skipping is
 * permitted, and then watches the player. Video end, start timeout, a tap and LoadNextScene each
 * set the flag; the held scene activates once the load is ready too.
 */
#include "toolkit/SplashController.h"

#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/Services.h"
#include "platform/time/Time.h"
#include "platform/video/VideoPlayer.h"
#include "toolkit/DebugLog.h"
#include "toolkit/UniversalInput.h"

namespace Talbrook::Splash {

void SplashController::Start() {
    StartCoroutine(FirstFrame());
}

std::string SplashController::RecordKey() const {
    return gameObject().name;
}

engine::Routine SplashController::FirstFrame() {
    // Cleared before the load coroutine starts, so a value left true cannot release the scene
    // early.
    m_VideoFinished = false;
    StartCoroutine(LoadNextSceneAsync());
    m_Player = gameObject().GetComponent<engine::VideoPlayer>();
    if (m_CanSkip && (!m_ForceFirstView || engine::Services::Store().HasKey(RecordKey()))) {
        StartCoroutine(TryToSkip());
    }
    // A null player takes the same path as one that never plays: with the default 5, both give up
    // after five real seconds.
    const double giveUpAt = engine::Time::RealTimeAsDouble() + static_cast<double>(m_StartTimeout);
    while (!(m_Player && m_Player->IsPlaying())) {
        if (engine::Time::RealTimeAsDouble() >= giveUpAt) {
            DebugLog::LogError("The splash video never started; going on without it");
            m_VideoFinished = true;
            co_return;
        }
        co_await engine::NextFrame();
    }
    while (m_Player->IsPlaying()) {
        co_await engine::NextFrame();
    }
    m_VideoFinished = true;
}

engine::Routine SplashController::LoadNextSceneAsync() {
    m_Load = engine::SceneManager::LoadSceneAsync(scene().BuildIndex() + 1);
    m_Load->allowSceneActivation = false;
    for (;;) {
        if (m_Load->isDone) {
            co_return;
        }
        // Both conditions must hold: progress 0.9 during playback keeps waiting, and so does 0.5
        // after a skip.
        if (m_Load->progress >= 0.9f && m_VideoFinished) {
            m_Load->allowSceneActivation = true;
        }
        co_await engine::NextFrame();
    }
}

engine::Routine SplashController::TryToSkip() {
    for (;;) {
        if (Utils::UniversalInput::GetInputDown(0)) {
            m_VideoFinished = true;
        }
        co_await engine::NextFrame();
    }
}

void SplashController::LoadNextScene() {
    if (m_ForceFirstView) {
        auto& store = engine::Services::Store();
        store.SetInt(RecordKey(), 1);
        store.Flush();
    }
    // If progress is still below 0.9, this flag lets LoadNextSceneAsync activate the scene on a
    // later frame.
    m_VideoFinished = true;
    if (m_Load && !m_Load->isDone) {
        // The held load is already queued: a second load would replace the scene twice.
        if (m_Load->progress >= 0.9f) {
            m_Load->allowSceneActivation = true;
        }
        return;
    }
    engine::SceneManager::LoadScene(scene().BuildIndex() + 1);
}

}  // namespace Talbrook::Splash
