#include "screens/ReadyGo.h"

#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "screens/AudioController.h"

namespace dashfall {

void ReadyGo::Start() {
    m_Audio = gameObject().GetComponent<engine::AudioSource>();
}

void ReadyGo::Play(const std::string& clip) {
    if (AudioController::IsSoundMute()) {
        return;
    }
    if (!m_Audio) {
        // An animation event may come before the first frame of the banner.
        m_Audio = gameObject().GetComponent<engine::AudioSource>();
    }
    if (m_Audio) {
        m_Audio->SetClip(clip);
        m_Audio->Play();
    }
}

}  // namespace dashfall
