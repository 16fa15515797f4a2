/*
 * Publishes the sign through a static pointer on creation, can hide it on its first frame, and
 * plays its alarm on request.
 */
#include "enemies/Warning.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "screens/AudioController.h"

namespace dashfall {

void Warning::Awake() {
    instance = this;
    m_Animator = gameObject().GetComponent<engine::Animator>();
}

void Warning::Start() {
    if (m_HideOnFirstFrame) {
        m_HideOnFirstFrame = false;
        gameObject().SetActive(false);
    }
}

void Warning::OnDestroy() {
    // A sign that has since replaced this one stays published.
    if (instance == this) {
        instance = nullptr;
    }
}

void Warning::PlayAlarm() {
    if (m_Audio && !AudioController::IsSoundMute()) {
        m_Audio->Play();
    }
}

}  // namespace dashfall
