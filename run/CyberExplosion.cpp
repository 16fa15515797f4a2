/*
 * Runs one timed blast per activation: OnEnable starts Detonate, which charges, bursts, lingers
 * and deactivates the object. The waits add up to 1.5 + 0.3 + 2.0 = 3.8 seconds.
 */
#include "run/CyberExplosion.h"

#include "platform/audio/AudioSource.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"
#include "screens/AudioController.h"

namespace dashfall {
namespace {

void Show(engine::GameObject* object, bool show) {
    if (object) {
        object->SetActive(show);
    }
}

}  // namespace

void CyberExplosion::Start() {
    m_Audio = gameObject().GetComponent<engine::AudioSource>();
}

void CyberExplosion::OnEnable() {
    StartCoroutine(Detonate());
}

engine::Routine CyberExplosion::Detonate() {
    if (m_Collider) {
        // Clears whatever state the scene or the last use left, so the charge phase does not hurt.
        m_Collider->SetEnabled(false);
    }

    Show(m_Charge, true);
    co_await engine::WaitForSeconds(kChargeTime);

    Show(m_Explosion, true);
    // Start finds the source, yet OnEnable runs earlier; the charge wait gives Start time to run
    // first.
    if (m_Audio && !AudioController::IsSoundMute()) {
        m_Audio->Play();
    }
    // Switched on anew at every blast, so enemies already inside are hurt too.
    if (m_Collider) {
        m_Collider->SetEnabled(true);
    }
    co_await engine::WaitForSeconds(kDamageWindow);

    if (m_Collider) {
        m_Collider->SetEnabled(false);
    }
    co_await engine::WaitForSeconds(kLingerTime);

    Show(m_Explosion, false);
    Show(m_Charge, false);
    gameObject().SetActive(false);
}

}  // namespace dashfall
