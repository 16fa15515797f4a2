/*
 * Keeps a shield on its master and breaks it once its life is gone. TakeDamage lowers the life but
 * leaves the break to the next Update. EnableBarrier reactivates the object, whereupon OnEnable
 * marks it alive, and refills the life.
 */
#include "enemies/Barrier.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"
#include "screens/AudioController.h"

namespace dashfall {
namespace {

// Drawn just in front of its master.
constexpr float kDepth = -5.0f;

}  // namespace

void Barrier::Start() {
    m_Life = m_InitialLife;
}

void Barrier::OnEnable() {
    m_IsAlive = true;
}

void Barrier::Update() {
    if (m_Master) {
        const engine::Vector3 at = m_Master->Position();
        gameObject().SetPosition({at.x, at.y, kDepth});
    }
    // m_IsAlive lets the break play once: a life of 10 hit twice for 8 falls to -6, and later
    // frames find the flag cleared.
    if (m_Life <= 0.0f && m_IsAlive) {
        Play(m_Destroy);
        SetTrigger("Destroy");
        m_IsAlive = false;
    }
}

void Barrier::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!m_IsAlive || !other.gameObject().CompareTag("Player")) {
        return;
    }
    SetTrigger("Block");
    Play(m_Block);
}

void Barrier::TakeDamage(float damage) {
    m_Life -= damage;
    SetTrigger("Damage");
}

void Barrier::EnableBarrier() {
    gameObject().SetActive(true);
    // Refilled before the next Update, which would otherwise break the revived barrier at once.
    m_Life = m_InitialLife;
}

void Barrier::Play(const std::string& clip) {
    if (!m_Audio || AudioController::IsSoundMute()) {
        return;
    }
    m_Audio->SetClip(clip);
    m_Audio->Play();
}

void Barrier::SetTrigger(const char* name) {
    if (m_Animator) {
        m_Animator->SetTrigger(name);
    }
}

}  // namespace dashfall
