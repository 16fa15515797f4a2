#pragma once

#include "enemies/EnemyBase.h"

#include <string_view>

namespace engine {
class GameObject;
}  // namespace engine

namespace dashfall {

class BossLifeBar;

/// What the boss parts do alike: the feedback of a hit and, for the bodies of Kracko and the
/// Oracle, the hit of the body and the steps of a death that slows time for a moment before
/// the payout.
class BossBase : public EnemyBase {
public:
    /// The death: a fifth of the speed for half a second of game time.
    static constexpr float kDeathTimeScale = 0.2f;
    static constexpr float kDeathSlowSeconds = 0.5f;

protected:
    static void Shake();
    /// Shake, hit animation and effects, and the damage taken off the life.
    void HitFeedback(float damage);
    /// One hit of the body: bar, shake, hit animation and effects, then the hit sound, or the
    /// death sound and the death with its count and payout.
    void TakeBossDamage(BossLifeBar* bar, float damage, std::string_view hitClip,
                        std::string_view deathClip);
    /// The pooled "BossDeath" effect placed at the body, shown at the end of the death; null
    /// when the pool has none.
    engine::GameObject* PlaceDeathEffect();
    /// Slows time and holds the player for kDeathSlowSeconds.
    static void BeginDeathSlowdown();
    /// Frees the player and time again, then the death feedback, shake and score.
    void EndDeathSlowdown();
};

}  // namespace dashfall
