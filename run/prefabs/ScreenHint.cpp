/*
 * Keeps a label beside a named world object by looking the object up again each frame, projecting
 * its position to the screen and moving the label there.
 */
#include "run/prefabs/ScreenHint.h"

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/UIRect.h"

#include <algorithm>

namespace dashfall {

void ScreenHint::Update() {
    if (!m_Label) {
        return;
    }
    engine::Scene* scene = engine::SceneManager::ActiveScene();
    engine::GameObject* target = scene ? scene->Find(m_TargetName) : nullptr;
    engine::GameObject& label = m_Label->gameObject();
    if (!target || !target->ActiveInHierarchy()) {
        label.SetActive(false);
        return;
    }
    const engine::Vector3 at = engine::Camera::WorldToScreen(target->Position().xy());
    const float halfW = m_Label->sizeDelta.x * 0.5f;
    const float halfH = m_Label->sizeDelta.y * 0.5f;
    // std::clamp needs its lower bound no greater than its upper, which std::max ensures for a
    // label wider than the screen. At a width of 1080, a 560-wide label keeps its centre within
    // 280 to 800.
    const float x =
        std::clamp(at.x + m_Offset.x, halfW, std::max(halfW, engine::Screen::kWidth - halfW));
    const float y =
        std::clamp(at.y + m_Offset.y, halfH, std::max(halfH, engine::Screen::kHeight - halfH));
    // Anchored positions count from the screen's centre: at a width of 1080, an x of 800 becomes
    // 260.
    m_Label->anchoredPosition = {x - engine::Screen::kWidth * 0.5f,
                                 y - engine::Screen::kHeight * 0.5f};
    label.SetActive(true);
}

}  // namespace dashfall
