#pragma once

#include "enemies/EnemyScriptable.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/StaticEvent.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {
class Animator;
class AudioSource;
class GameObject;
}  // namespace engine

namespace dashfall {

/// Base of every enemy and boss: life and its reset, the reaction to a hit, the death
/// (combo credit, death feedback, explosion, return to the pool, Data payout, enemy
/// counters) and the on-fire flag. Subclasses add their behaviour in CustomStart and may
/// replace the hit and the death.
class EnemyBase : public engine::Component {
public:
    /// Raised once at every ordinary enemy death; the run controller slows time on it.
    static inline engine::StaticEvent<> DeathFeedbackEvent;

    /// Root of this enemy's pooled object; deactivating it returns the enemy to the pool.
    engine::GameObject* m_Parent = nullptr;
    /// Life, value and damage of this kind; a subclass's asset derives from it.
    std::shared_ptr<const EnemyScriptable> m_BasicSettings;
    bool m_IsOnFire = false;
    float m_Life = 0.0f;
    /// Data paid out at death.
    std::int32_t m_EnemyValue = 0;
    /// What each of the enemy's bullets deals to the player.
    float m_Damage = 0.0f;
    /// Set by the spawner; a minion does not count towards the defeated total.
    bool IsBossMinion = false;
    /// Found on the same object on the first frame.
    engine::Animator* m_Animator = nullptr;
    /// Comes with the template; the base plays nothing through it.
    engine::AudioSource* m_AudioSource = nullptr;
    /// No behaviour reads it.
    bool m_IsAlive = true;
    /// The life m_Life is reset to at every death.
    float m_InitialLife = 0.0f;

    bool IsOnFire() const { return m_IsOnFire; }
    void SetIsOnFire(bool v) { m_IsOnFire = v; }
    float Life() const { return m_Life; }
    void SetLife(float v) { m_Life = v; }
    float Damage() const { return m_Damage; }
    float InitialLife() const { return m_InitialLife; }
    void SetInitialLife(float v) { m_InitialLife = v; }

    /// The set-up of the first frame after the first activation.
    void Start() override;

    /// Pays the enemy out and resets its life; called by the killing hit.
    void Dispose();
    /// One hit of damage: shake, hit animation and effects, and the death when life is gone.
    virtual void TakeDamage(float damage);

    static void ResetStatics() { DeathFeedbackEvent.Clear(); }

protected:
    /// Reads the subclass's own fields from its tuning asset.
    virtual void CustomStart() = 0;
    /// The death routine, started by the killing hit; its first step runs at once.
    virtual engine::Routine Die();

    /// Puts a pooled effect at this component's position with a random turn about z.
    void PlaceHitEffect(std::string_view tag);
};

}  // namespace dashfall
