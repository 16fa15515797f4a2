#include "toolkit/SplashController.h"

#include "platform/routine/Waits.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "toolkit/UniversalInput.h"

namespace Talbrook::Splash {

void SplashController::Start() {
    StartCoroutine(FirstFrame());
}

engine::Routine SplashController::FirstFrame() {
    m_VideoFinished = false;
    StartCoroutine(LoadNextSceneAsync());
    if (m_CanSkip) {
        StartCoroutine(TryToSkip());
    }
    co_await engine::WaitForSeconds(m_CardSeconds);
    m_VideoFinished = true;
}

engine::Routine SplashController::LoadNextSceneAsync() {
    auto op = engine::SceneManager::LoadSceneAsync(scene().BuildIndex() + 1);
    op->allowSceneActivation = false;
    for (;;) {
        if (op->isDone) {
            co_return;
        }
        if (op->progress >= 0.9f && m_VideoFinished) {
            op->allowSceneActivation = true;
        }
        co_await engine::NextFrame();
    }
}

engine::Routine SplashController::TryToSkip() {
    for (;;) {
        if (Talbrook::Utils::UniversalInput::GetInputDown(0)) {
            m_VideoFinished = true;
        }
        co_await engine::NextFrame();
    }
}

}  // namespace Talbrook::Splash
