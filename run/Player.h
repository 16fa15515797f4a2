#pragma once

#include "platform/audio/ClipNames.h"
#include "platform/math/Vector2.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/StaticEvent.h"

#include <cstdint>
#include <string>

namespace engine {
class Animator;
class AudioSource;
class Collider2D;
class GameObject;
class Image;
class ParticleSystem;
class SpriteRenderer;
class TrailRenderer;
}  // namespace engine

namespace dashfall {

/// The player's machine: follows the finger, dashes at a tap, hurts the enemies it
/// touches, keeps the combo and the charge, rolls the special move every few contacts,
/// and takes hits, dies, wins and revives. Every other part of a run reads its state
/// or calls into it through `instance`.
class Player : public engine::Component {
public:
    // Shared state.

    /// Raised at every accepted hit; the run interface plays its damage flash.
    static inline engine::StaticEvent<> TakeDamageEvent;
    /// Raised at every death (false) and at victory (true).
    static inline engine::StaticEvent<bool> GameOverEvent;
    /// True while the machine is destroyed; false at start and after a revive.
    static inline bool IsDead = false;
    /// The extra-damage upgrade is owned; set on the first frame.
    static inline bool ExtraDamageUpgrade = false;
    /// The spark upgrade is owned; set on the first frame.
    static inline bool SparkUpgrade = false;
    /// The cyber-explosion upgrade is owned; set on the first frame.
    static inline bool CyberExplosion = false;
    /// Gate of the flame trail: nothing in the game sets it.
    static inline bool FlameTrail = false;
    /// The one player, set when its object is created.
    static inline Player* instance = nullptr;
    /// The first boss only chases the player while this holds; nothing clears it.
    static inline bool CanBeFollowed = true;

    // Instance fields; "scene" marks values and references supplied with the scene.

    /// Game time at the first frame, seconds (the play-time counter starts here).
    float m_GameStartTime = 0.0f;
    /// Scene: the dash trail; its start colour and width mark the charge.
    engine::TrailRenderer* m_Trail = nullptr;
    /// Scene: the machine's contact shape (a trigger; continuous, for the dash).
    engine::Collider2D* m_Collider = nullptr;
    /// Scene: charge orb effect, shown while the charge is ready.
    engine::GameObject* m_ChargeOrbParticle = nullptr;
    /// Scene: flame trail emitter (its gate is never set).
    engine::ParticleSystem* m_FlameTrail = nullptr;
    /// Scene: effect shown while the charge is ready.
    engine::GameObject* m_ChargeReadyParticle = nullptr;
    /// Scene: the rotating blades; hidden at death.
    engine::GameObject* m_Blades = nullptr;
    /// Scene: the machine's body; hidden at death.
    engine::SpriteRenderer* m_Renderer = nullptr;
    /// Scene: the aiming pivot (carries a DashAxis); not scaled.
    engine::GameObject* m_DashAxis = nullptr;
    /// Scene: child of the pivot that marks the farthest point of a dash.
    engine::GameObject* m_DashTarget = nullptr;
    /// Scene: shown while the player holds a shield.
    engine::GameObject* m_Shield = nullptr;
    /// Scene: blast activated on revive.
    engine::GameObject* m_ReviveBlast = nullptr;
    /// Scene: life bar fill.
    engine::Image* m_LifeBar = nullptr;
    /// Scene: animator of the life bar (float "Energy").
    engine::Animator* m_LifeBarAnimator = nullptr;
    /// Scene: clip played at death.
    std::string m_DeathScream{engine::ClipNames::kPlayerDeath};
    /// Scene: clip played when the charge becomes ready.
    std::string m_ChargeReadyAlarm{engine::ClipNames::kChargeReady};
    /// Scene: when false, the first frame reads no saved value and every tuning value
    /// stays as supplied.
    bool m_LoadSavedValues = false;
    /// Life at full health.
    float m_InitialLife = 0.0f;
    /// Scene: current life; the supplied value is the base life before upgrades.
    float m_Life = 0.0f;
    /// Scene: minimum seconds between two dash starts.
    float m_DashCoolDown = 0.0f;
    /// Scene: rate per second of the walk's approach to the finger.
    float m_WalkSpeed = 0.0f;
    /// Scene: rate per second of the dash's approach to its end point.
    float m_DashSpeed = 0.0f;
    /// Scene: farthest reach of one dash, world units.
    float m_DashRange = 0.0f;
    /// Spin of the machine while it walks or dashes, degrees per second.
    float m_RotationSpeedAttacking = 2000.0f;
    /// Seconds since the last dash start, counted up to m_DashCoolDown.
    float m_DashCDCounter = 0.0f;
    /// Scene: enemy contacts needed for one special move.
    std::int32_t m_HitsToSpecialMove = 0;
    /// Enemy contacts counted towards the next special move.
    std::int32_t m_CurrentHitsToSpecialMove = 0;
    /// Scene: seconds of invulnerability after a hit.
    float m_InvulnerabilityTime = 0.0f;
    /// Scene: damage of a plain dash.
    float m_BaseDamage = 0.0f;
    /// Bonus from the extra-damage upgrade.
    float m_ExtraDamage = 0.0f;
    /// Scene: damage of a contact while walking.
    float m_WalkDamage = 0.0f;
    /// Scene: bonus damage of a charged dash.
    float m_MaxBonusCapacity = 0.0f;
    /// Scene: seconds without a dash after which the charge becomes ready.
    float m_TimeToActivate = 0.0f;
    bool m_IsChargeReady = false;
    /// Scene: seconds a combo lives without an enemy contact.
    float m_ComboDuration = 0.0f;
    /// Scene: seconds the charge lasts after the first enemy contact.
    float m_TimeTiDisableCharge = 0.0f;
    /// Chance of a cyber explosion per special move, 0 to 1.
    float m_CyberExplosionChanceToSpawn = 0.2f;
    /// Scene: chance of a spark per special move, 0 to 1.
    float m_SparkChanceToSpawn = 0.0f;
    /// Chance of the flame trail per special move, 0 to 1.
    float m_FlameTrailChance = 1.0f;
    /// Seconds the flame trail emits.
    float m_FlameTrailLifeTime = 5.0f;
    /// The damage the machine deals on its next enemy contact.
    float m_Damage = 0.0f;
    /// Hits are accepted.
    bool m_CanTakeDamage = true;
    /// The player may steer and dash; false until the start sequence or the tutorial.
    bool m_CanMove = false;
    /// No charge-expiry timer is running.
    bool m_CanDisableCharge = true;
    /// Found on the same object on the first frame.
    engine::AudioSource* m_Audio = nullptr;
    /// Found on the same object on the first frame (bools "ComboMode", "Invulnerable").
    engine::Animator* m_Animator = nullptr;
    /// The combo timer is running.
    bool m_IsOnCombo = false;
    /// Enemies destroyed in the current combo.
    std::int32_t m_CurrentCombo = 0;
    /// Seconds since the last enemy contact (the combo timer).
    float counter = 0.0f;
    /// The machine may follow the finger; false while a dash travels.
    bool m_CanWalk = true;
    /// The current DashAttack routine.
    engine::RoutineHandle dashAttackCoroutine;
    /// The current ChargeAttack routine.
    engine::RoutineHandle chargeAttackCoroutine;

    // Properties.
    float Life() const { return m_Life; }
    void SetLife(float value) { m_Life = value; }
    bool IsChargeReady() const { return m_IsChargeReady; }
    void SetIsChargeReady(bool value) { m_IsChargeReady = value; }
    bool CanMove() const { return m_CanMove; }
    void SetCanMove(bool value) { m_CanMove = value; }
    bool IsOnCombo() const { return m_IsOnCombo; }
    std::int32_t CurrentCombo() const { return m_CurrentCombo; }
    void SetCurrentCombo(std::int32_t value) { m_CurrentCombo = value; }

    // Engine hooks.
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnDisable() override;
    void OnDestroy() override;

    // Movement, dash, charge and special move.

    /// The tutorial has started: the player may move.
    void TutorialState();
    /// A dash aimed at a world point (created, not started).
    engine::Routine DashAttack(engine::Vector2 targetPos);
    /// The charge: ready after m_TimeToActivate seconds without a dash.
    engine::Routine ChargeAttack();
    /// The charge's expiry after an enemy contact.
    engine::Routine DisableCharge();
    /// Counts m_DashCDCounter up to m_DashCoolDown.
    engine::Routine DashCoolDown();
    void SpawnCyberExplosion();
    void SpawnSpark();
    void SpawnFlameTrail();

    // Vitality.

    /// A hit on the player: life drops by the value truncated towards zero.
    void TakeDamage(float value);
    /// Starts the game-over routine (for scene events; no code calls it).
    void StartGameOver(bool win);
    /// The last wave is done.
    void WinGame();
    /// A continue was taken.
    void StartRevive();
    /// Fill and "Energy" of the life bar from life over full life.
    void UpdateLifeBar();

    /// Tests: the shared state of a fresh program.
    static void ResetStatics();

private:
    engine::Routine Invulnerabily();
    engine::Routine GameOver(bool win);
    engine::Routine ActiveFlameTrail();
    void Revive();
    void SetUp();
    /// The charge look of the dash trail: cyan and wide while charged, white and thin.
    void SetTrail(bool charged);
    void ShowChargeEffects(bool show);
    void PlayClip(const std::string& clip);
    void SetAnimatorBool(const std::string& name, bool value);
    /// Touch 0's finger is over an interface element.
    static bool IsOverInterface(int fingerId);

    // Each dash starts a cooldown count of its own; an older count stops when a newer
    // one starts, so two of them never add up the same frame's time.
    std::uint32_t m_DashCoolDownGeneration = 0;
    // Likewise only the newest invulnerability ends the protection.
    std::uint32_t m_InvulnerabilityGeneration = 0;
    // Counts revives, so a death routine still running knows when a continue came first.
    std::uint32_t m_ReviveCount = 0;
};

}  // namespace dashfall
