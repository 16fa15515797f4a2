#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/StaticEvent.h"
#include "run/Bosses.h"
#include "run/Enemies.h"
#include "run/SaturatingInt32.h"
#include "run/Wave.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Animator;
class AudioSource;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace dashfall {

class BossMark;

/// The run's director. One routine walks the run's waves: ordinary waves fill a weighted
/// bag and drop its kinds at random screen points under a cap on enemies alive; boss
/// waves announce their boss, bring it, wait for it to fall and move the arena on. Each
/// frame it turns the player's combo into a combo rank, and the rank picks each wave's
/// cap and pace, so a player on a long combo faces a denser wave.
class SpawnController : public engine::Component {
public:
    // Shared state; it outlives the scene, and the run scene resets it as it starts.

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

    // Instance fields; all but the last three come with the scene.

    /// Plays the rank sounds.
    engine::AudioSource* m_Audio = nullptr;
    /// Clip names; reaching rank r plays element r - 1.
    std::vector<std::string> m_ComboSounds;
    /// The boss warning, shown when a boss wave begins.
    engine::GameObject* m_Warning = nullptr;
    /// The wave caption, shown at the start of every wave.
    engine::GameObject* m_StageText = nullptr;
    /// One mark per boss, in boss order.
    std::vector<BossMark*> m_BossMarks;
    /// Index in m_BossMarks of the next mark to unlock.
    std::int32_t m_CurrentBossIndex = 0;
    /// The rank-up message object.
    engine::GameObject* m_SuccessMessage = nullptr;
    /// Seconds of game time before the first wave.
    float m_TimeToStartGame = 0.0f;
    /// The run's waves in order.
    std::vector<Wave> waves;
    /// Combo needed for each next rank: element r is the total combo that reaches rank
    /// r + 1. The top rank is the length - 1.
    std::vector<std::int32_t> m_HitsToRank;
    /// Localised term of each rank's name, element r for rank r.
    std::vector<std::string> m_RankName;
    /// Rank progress bar.
    engine::Image* m_ComboBar = nullptr;
    /// Rank emblem: float "Rank", trigger "ChangeRank".
    engine::Animator* m_RankAnima = nullptr;
    /// On-screen rank message: float "ComboRank".
    engine::Animator* m_RankScreenMessage = nullptr;
    /// Shows the current rank's name.
    engine::Text* m_ComboRank = nullptr;
    /// Combo at which the current rank was reached.
    float m_lastHitsToCombo = 0.0f;
    /// The player's combo as last read.
    float m_PlayerCombo = 0.0f;
    /// Current combo rank, 0 = none.
    std::int32_t m_CurrentRank = 0;

    // Properties.
    std::vector<Wave>& Waves() { return waves; }
    const std::vector<Wave>& Waves() const { return waves; }
    void SetWaves(std::vector<Wave> value) { waves = std::move(value); }
    std::int32_t CurrentRank() const { return m_CurrentRank; }
    void SetCurrentRank(std::int32_t value) { m_CurrentRank = value; }

    // Engine hooks.
    /// The checkpoint start.
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    /// The rank update.
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Puts one enemy of that pool tag on the screen at a random point clear of the
    /// edges, marked as a boss minion or not. Does nothing while spawning is off.
    void Spawn(std::string_view enemyTag, bool bossMinion);
    /// Starts a SpawnWaves routine on this spawner (no code calls it).
    void StartSpawnWaves();
    /// The run's wave sequence (created, not started). Started on the first frame, or by
    /// the tutorial when it ends.
    engine::Routine SpawnWaves();
    /// A game over (death or victory): progress stops counting and "fail" is sent.
    void StopProgress(bool win);

    /// Tests: the shared state of a fresh program.
    static void ResetStatics();

private:
    void RankUp();
    void SetComboBarFill(float fill);
    void SetRankMessage(float comboRank);
    const std::string* RankName(std::int32_t rank) const;
    /// m_HitsToRank at that rank, held at the last element beyond it; 0 when empty.
    std::int32_t HitsToRankAt(std::int32_t rank) const;

    Wave m_RunningWave;  // the wave routine's copy of the wave it runs
};

}  // namespace dashfall
