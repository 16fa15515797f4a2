#pragma once

#include "enemies/EnemyBase.h"
#include "enemies/ZealotScriptable.h"
#include "platform/scene/StaticEvent.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace dashfall {

/// A stationary gunner: it turns to one of four directions, aims for a moment and fires
/// one bullet, again and again. The tutorial's target enemy: during the tutorial it
/// stands still and fires only when the tutorial runs its Attack.
class Zealot : public EnemyBase {
public:
    /// Raised when a zealot dies while the tutorial is active.
    static inline engine::StaticEvent<> OnTutorialZealotDeadEvent;

    /// Seconds before the first attack.
    float m_FireRate = 0.0f;
    /// Seconds of aiming before each shot.
    float m_AntecipationTime = 0.0f;
    /// The hint text the tutorial shows over the zealot; the death hides it.
    engine::GameObject* m_DestroyText = nullptr;
    /// Charge effect, on while aiming.
    engine::GameObject* m_Particle = nullptr;
    /// Its particles live the aiming pause.
    engine::ParticleSystem* m_Orb = nullptr;
    /// Aiming line, on while aiming.
    engine::GameObject* m_Aim = nullptr;
    /// Attacks happen only while set; set whenever the zealot is enabled.
    bool m_CanFire = true;

    engine::GameObject* DestroyText() const { return m_DestroyText; }
    void SetDestroyText(engine::GameObject* text) { m_DestroyText = text; }

    void OnEnable() override;
    void OnDisable() override;

    /// Starts Attack (for animations; game logic does not call it).
    void StartAttack();
    /// Aims for m_AntecipationTime seconds, then fires one bullet.
    engine::Routine Attack();
    /// One bullet from the zealot's own transform with the zealot's damage.
    void FireBullet();

    static void ResetStatics() { OnTutorialZealotDeadEvent.Clear(); }

protected:
    void CustomStart() override;
    /// Like the base's death, but hides the hint, tells the tutorial and leaves the fire
    /// flag as it was.
    engine::Routine Die() override;

private:
    engine::Routine SpecialBehaviour();
    void ShowAim(bool on);
};

}  // namespace dashfall
