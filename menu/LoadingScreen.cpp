/*
 * Drives the transition animator through a trigger and a float that selects the direction, and
 * publishes the live screen in instance for other code to call.
 */
#include "menu/LoadingScreen.h"

#include "platform/animation/Animator.h"
#include "platform/scene/GameObject.h"

namespace dashfall {

void LoadingScreen::Start() {
    instance = this;
    gameObject().SetActive(true);
    CallLoadScreen(Transition::FADE_OUT);
}

void LoadingScreen::OnDestroy() {
    // Another screen may have taken over instance by now; its pointer must survive this one's
    // destruction.
    if (instance == this) {
        instance = nullptr;
    }
}

void LoadingScreen::CallLoadScreen(Transition transitionType) {
    if (!m_Animator) {
        return;
    }
    m_Animator->SetTrigger("ActiveTransition");
    if (transitionType == Transition::FADE_OUT) {
        m_Animator->SetFloat("TransitionType", 1.0f);
    } else if (transitionType == Transition::FADE_IN) {
        m_Animator->SetFloat("TransitionType", 0.0f);
    }
}

}  // namespace dashfall
