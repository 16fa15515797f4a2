#include "run/BackgroundChanger.h"

#include "platform/animation/Animator.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "run/SpawnController.h"

#include <algorithm>

namespace dashfall {

void BackgroundChanger::OnEnable() {
    SpawnController::ChangeBackgroundEvent.Subscribe(this, [this] { StartChange(); });
}

void BackgroundChanger::OnDisable() {
    SpawnController::ChangeBackgroundEvent.Unsubscribe(this);
}

void BackgroundChanger::OnDestroy() {
    if (s_Shown == this) {
        s_Shown = nullptr;
    }
}

int BackgroundChanger::ShownStage() {
    return s_Shown ? s_Shown->m_BackgroundIndex : 0;
}

void BackgroundChanger::Start() {
    s_Shown = this;
    m_BackgroundIndex = 0;
    if (m_BackgroundAnimator) {
        m_BackgroundAnimator->SetFloat("Stage", 0.0f);
        m_BackgroundAnimator->Rebind();
    }
    // Every boss beaten before the starting wave has moved the arena on once. "Stage"
    // stays at 0 here: only a change during play animates it.
    if (m_SpawnController) {
        const std::vector<Wave>& waves = m_SpawnController->Waves();
        const std::size_t before = static_cast<std::size_t>(
            std::clamp(SpawnController::CurrentWave, 0.0f, static_cast<float>(waves.size())));
        for (std::size_t i = 0; i < before; ++i) {
            if (waves[i].bossWave) {
                ++m_BackgroundIndex;
            }
        }
    }
    ShowPicture();
}

void BackgroundChanger::StartChange() {
    StartCoroutine(ChangeStageBackground());
}

engine::Routine BackgroundChanger::ChangeStageBackground() {
    if (m_SpaceWarpParticle) {
        m_SpaceWarpParticle->SetActive(true);
    }
    co_await engine::WaitForSeconds(1.0f);
    if (m_BackgroundFade) {
        m_BackgroundFade->SetActive(true);
    }
    co_await engine::WaitForSeconds(2.0f);
    // The last stage keeps its picture: the warp and fade play, nothing changes.
    if (static_cast<std::size_t>(m_BackgroundIndex) + 1 < m_StageBackgrounds.size()) {
        ++m_BackgroundIndex;
        if (m_BackgroundAnimator) {
            m_BackgroundAnimator->SetFloat("Stage", static_cast<float>(m_BackgroundIndex));
        }
        ShowPicture();
        if (m_SpaceWarpParticle) {
            m_SpaceWarpParticle->SetActive(true);
        }
    }
}

void BackgroundChanger::ShowPicture() {
    if (!m_CurrentBackground || m_StageBackgrounds.empty()) {
        return;
    }
    // More bosses behind the start than pictures: the last picture stands for the rest.
    const std::size_t last = m_StageBackgrounds.size() - 1;
    const std::size_t at = m_BackgroundIndex < 0 ? 0 : static_cast<std::size_t>(m_BackgroundIndex);
    m_CurrentBackground->sprite = m_StageBackgrounds[std::min(at, last)];
}

}  // namespace dashfall
