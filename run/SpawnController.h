#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/StaticEvent.h"
#include "run/SaturatingInt32.h"

#include <cstdint>
#include <string_view>

namespace dashfall {

/// Kinds of ordinary enemy; the name of each is its pool tag.
enum class Enemies : std::int32_t {
    Zealot = 0,
    Hunter = 1,
    HyperFire = 2,
    BombBat = 3,
    Banner = 4,
    MegaSonic = 5,
    FlyingSaucer = 6,
    Drone = 7,
};

/// The bosses; the name is the pool tag, the number goes into the boss events.
enum class Bosses : std::int32_t {
    Kracko = 1,
    TwinEagle = 2,
    Oracle = 3,
};

/// The pool tag of an enemy kind ("Hunter"); empty for a value outside the list.
std::string_view EnemyTag(Enemies enemy);
/// The pool tag of a boss ("Kracko"); empty for a value outside the list.
std::string_view BossTag(Bosses boss);

/// The run's director. For now its shared state and Spawn; the wave routine and the
/// combo ranks come with the spawner's own work.
class SpawnController : public engine::Component {
public:
    /// Raised 3 s after a boss falls; the background moves to its next stage.
    static inline engine::StaticEvent<> ChangeBackgroundEvent;
    /// Raised when the last wave is done; the player wins on it.
    static inline engine::StaticEvent<> OnWavesEnded;
    /// Set on the object's first frame.
    static inline SpawnController* instance = nullptr;
    /// Spawning is allowed.
    static inline bool CanSpawn = false;
    /// The next run starts at a checkpoint.
    static inline bool StartFromWaveX = false;
    /// Enemies counted alive: +1 per spawn, -1 per enemy paid out or boss death.
    static inline SaturatingInt32 EnemiesOnScreen = 0;
    /// Set when play begins, cleared at every game over; nothing reads it.
    static inline bool CanCountProgress = false;
    /// Defeated enemies that are not boss minions, and bosses; nothing reads it.
    static inline SaturatingInt32 EnemiesDefeated = 0;
    /// Index of the current wave, 0-based, kept as a float.
    static inline float CurrentWave = 0.0f;
    /// All waves were done.
    static inline bool BeatedGame = false;

    void Start() override;
    void OnDestroy() override;

    /// Puts one enemy of that pool tag on the screen at a random point clear of the
    /// edges, marked as a boss minion or not. Does nothing while spawning is off.
    void Spawn(std::string_view enemyTag, bool bossMinion);

    /// Tests: the shared state of a fresh program.
    static void ResetStatics();
};

}  // namespace dashfall
