#pragma once

#include "platform/audio/ClipNames.h"
#include "platform/scene/Component.h"

#include <string>

namespace engine {
class Animator;
class AudioSource;
class GameObject;
}  // namespace engine

namespace dashfall {

/// The Twin Eagle's shield: it follows its master, takes the damage of the homing
/// missiles that fly into it and breaks when its life is used up. The boss brings it back
/// with EnableBarrier. It neither hurts nor stops the player.
class Barrier : public engine::Component {
public:
    /// The object it follows.
    engine::GameObject* m_Master = nullptr;
    float m_Life = 0.0f;
    /// Played when the player bumps into it.
    std::string m_Block{engine::ClipNames::kBarrierBlock};
    /// Played when it breaks.
    std::string m_Destroy{engine::ClipNames::kBarrierBreak};
    /// Full life; the Twin Eagle sets it from its own tuning.
    float m_InitialLife = 0.0f;
    engine::AudioSource* m_Audio = nullptr;
    /// Triggers "Damage", "Block" and "Destroy"; the end of "Destroy" deactivates the barrier.
    engine::Animator* m_Animator = nullptr;
    bool m_IsAlive = true;

    float Life() const { return m_Life; }
    void SetLife(float life) { m_Life = life; }
    float InitialLife() const { return m_InitialLife; }
    void SetInitialLife(float life) { m_InitialLife = life; }
    bool IsAlive() const { return m_IsAlive; }

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    /// A homing missile's hit; it counts whether or not the barrier still stands.
    void TakeDamage(float damage);
    /// Brings the barrier back with full life.
    void EnableBarrier();

private:
    void Play(const std::string& clip);
    void SetTrigger(const char* name);
};

}  // namespace dashfall
