#include "run/Player.h"

#include "enemies/Damage.h"
#include "enemies/EnemyBase.h"
#include "enemies/GenericObjectPooling.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/effects/Color.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/effects/SpriteRenderer.h"
#include "platform/effects/TrailRenderer.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider2D.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "run/CameraShake.h"
#include "run/GameController.h"
#include "run/GamesController.h"
#include "run/SaturatingInt32.h"
#include "run/SaveKeys.h"
#include "run/SpawnController.h"
#include "run/Tutorial.h"
#include "screens/AudioController.h"
#include "screens/BackgroundAudio.h"
#include "screens/ShieldButton.h"
#include "screens/UIController.h"

#include <cmath>
#include <string>

namespace dashfall {
namespace {

const std::string kComboMode = "ComboMode";
const std::string kInvulnerable = "Invulnerable";
const std::string kEnergy = "Energy";

constexpr std::string_view kCyberExplosionTag = "CyberExplosion";
constexpr std::string_view kSparkTag = "Spark";
constexpr std::string_view kExplosionTag = "Explosion";

/// A dash has arrived once the machine is this close to its end point (world units).
constexpr float kArrivalDistance = 0.01f;

// The trail shows the charge: cyan and wide while charged, white and thin otherwise.
constexpr engine::Color kChargedTrailColor = engine::Color::Cyan();
constexpr float kChargedTrailWidth = 0.7f;
constexpr engine::Color kPlainTrailColor = engine::Color::White();
constexpr float kPlainTrailWidth = 0.25f;

// Time effects of the end of a run.
constexpr float kGameOverTimeScale = 0.2f;
constexpr float kGameOverSlowSeconds = 0.5f;

/// Flame trail emission while it is on, particles per world unit.
constexpr float kFlameTrailRate = 40.0f;

void Shake() {
    if (CameraShake::instance) {
        CameraShake::instance->ShakeScreen();
    }
}

void Show(engine::GameObject* object, bool show) {
    if (object) {
        object->SetActive(show);
    }
}

/// A world point with the machine's own depth, so the machine stays on its plane.
engine::Vector3 OnPlane(engine::Vector2 p, float z) {
    return {p.x, p.y, z};
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Engine hooks

void Player::Awake() {
    instance = this;
}

void Player::OnEnable() {
    Tutorial::TutorialStartEvent.Subscribe(this, [this] { TutorialState(); });
    UIController::PlayerReviveEvent.Subscribe(this, [this] { StartRevive(); });
    SpawnController::OnWavesEnded.Subscribe(this, [this] { WinGame(); });
}

void Player::OnDisable() {
    Tutorial::TutorialStartEvent.Unsubscribe(this);
    UIController::PlayerReviveEvent.Unsubscribe(this);
    SpawnController::OnWavesEnded.Unsubscribe(this);
}

void Player::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void Player::Start() {
    SetUp();
}

void Player::SetUp() {
    m_GameStartTime = engine::Time::GameTime();
    IsDead = false;

    if (m_DashTarget) {
        if (m_DashAxis && m_DashTarget->Parent() != m_DashAxis) {
            m_DashTarget->SetParent(m_DashAxis, false);
        }
        m_DashTarget->SetLocalPosition({0.0f, -m_DashRange, 0.0f});
    }

    // No dash routine is held until the first tap: a dash that was never started has
    // nothing to stop, so an empty handle stands for the idle one.

    // The charge timer runs from the first frame, even while the player may not move yet.
    chargeAttackCoroutine = StartCoroutine(ChargeAttack());

    m_DashCDCounter = m_DashCoolDown;  // the first dash is available at once

    if (m_LoadSavedValues) {
        // A saved shield is owned even when no shield button was shown before this run.
        if (SaveKeys::HaveShield.EqualsOne()) {
            ShieldButton::HaveShield = true;
        }
        Show(m_Shield, ShieldButton::HaveShield);

        m_Life += static_cast<float>(SaveKeys::PlayerLife.Get());
        m_InitialLife = m_Life;
        if (Tutorial::IsActive()) {
            m_Life += 1.0f;  // the tutorial's life bar reads above full
        }

        if (SaveKeys::HyperStrikeIsOn.EqualsOne()) {
            m_TimeToActivate = SaveKeys::HyperStrikeTimeToActivate.Get();
            m_MaxBonusCapacity = SaveKeys::HyperStrikeMaxDamageCapacity.Get();
        }

        if (SaveKeys::DamageIsOn.EqualsOne()) {
            ExtraDamageUpgrade = true;
            m_ExtraDamage = SaveKeys::PlayerExtraDamage.Get();
        } else {
            ExtraDamageUpgrade = false;
            m_ExtraDamage = 0.0f;
        }
        m_Damage = m_BaseDamage + m_ExtraDamage;

        SparkUpgrade = SaveKeys::SparkIsOn.NonZero();
        m_SparkChanceToSpawn = SaveKeys::SparkChanceToSpawn.Get(m_SparkChanceToSpawn);

        CyberExplosion = SaveKeys::CyberExplosionIsOn.NonZero();
        m_CyberExplosionChanceToSpawn =
            SaveKeys::CyberExplosionChanceToSpawn.Get(m_SparkChanceToSpawn);
    }

    UpdateLifeBar();

    if (auto* audio = gameObject().GetComponent<engine::AudioSource>()) {
        m_Audio = audio;
    }
    if (auto* animator = gameObject().GetComponent<engine::Animator>()) {
        m_Animator = animator;
    }
}

void Player::Update() {
    const float dt = engine::Time::DeltaTime();

    if (ExtraDamageUpgrade) {
        SetAnimatorBool(kComboMode, true);
    }

    UpdateLifeBar();

    // Special move: contacts beyond the threshold are not carried over.
    if (m_CurrentHitsToSpecialMove >= m_HitsToSpecialMove) {
        SpawnCyberExplosion();
        SpawnSpark();
        SpawnFlameTrail();
        m_CurrentHitsToSpecialMove = 0;
    }

    // Combo timer.
    if (counter < m_ComboDuration) {
        counter += dt;
        m_IsOnCombo = true;
    } else if (counter > m_ComboDuration) {
        m_CurrentCombo = 0;
        m_IsOnCombo = false;
        SetAnimatorBool(kComboMode, false);
    } else {
        // Exactly at the limit the combo stays as it is for this frame; the timer still
        // moves on so that it lapses on the next one instead of holding forever.
        counter += dt;
    }

    // Only touch 0 drives play; a finger that stays still does nothing.
    if (engine::Input::TouchCount() < 1) {
        return;
    }
    const engine::Touch touch = engine::Input::GetTouch(0);

    if (touch.phase == engine::TouchPhase::Moved && m_CanWalk && m_CanMove) {
        if (IsOverInterface(touch.fingerId)) {
            return;
        }
        m_Damage = m_WalkDamage;
        // On a touch screen the pointer is touch 0; reading the touch keeps a second
        // finger or a stale pointer from steering the machine.
        engine::GameObject& go = gameObject();
        const engine::Vector3 position = go.Position();
        const engine::Vector2 goal = engine::Camera::ScreenToWorld(touch.position).xy();
        go.SetPosition(engine::Lerp(position, OnPlane(goal, position.z), dt * m_WalkSpeed));
        go.RotateZ(m_RotationSpeedAttacking * dt);
    }

    if (touch.phase == engine::TouchPhase::Began && m_CanMove) {
        const engine::Vector2 target = engine::Camera::ScreenToWorld(touch.position).xy();
        if (IsOverInterface(touch.fingerId)) {
            return;
        }
        // A tap always cancels a dash that is still travelling.
        dashAttackCoroutine.Stop();
        dashAttackCoroutine = StartCoroutine(DashAttack(target));
    }
}

void Player::OnTriggerEnter2D(engine::Collider2D& other) {
    EnemyBase* enemy = other.gameObject().GetComponent<EnemyBase>();
    if (!enemy) {
        return;  // bullets and hazards hurt the player from their own side
    }
    Shake();
    enemy->TakeDamage(m_Damage);
    counter = 0.0f;
    m_CurrentHitsToSpecialMove = SaturatingInt32::Add(m_CurrentHitsToSpecialMove, 1);
    if (m_CanDisableCharge) {
        StartCoroutine(DisableCharge());
    }
}

// ---------------------------------------------------------------------------------------
// Movement, dash, charge and special move

void Player::TutorialState() {
    m_CanMove = true;
}

engine::Routine Player::DashAttack(engine::Vector2 targetPos) {
    // Off and on again, so contacts with enemies already under the machine begin anew.
    if (m_Collider) {
        m_Collider->SetEnabled(false);
        m_Collider->SetEnabled(true);
    }
    m_Damage = m_WalkDamage;
    ShowChargeEffects(false);

    if (m_DashCDCounter < m_DashCoolDown) {
        co_return;
    }

    engine::GameObject& go = gameObject();
    if (m_DashAxis) {
        m_DashAxis->SetUp(m_DashAxis->Position().xy() - targetPos);
    }

    m_DashCDCounter = 0.0f;
    StartCoroutine(DashCoolDown());

    chargeAttackCoroutine.Stop();
    chargeAttackCoroutine = StartCoroutine(ChargeAttack());

    // A dash reaches at most the dash target, and never overshoots a nearer tap.
    const engine::Vector2 start = go.Position().xy();
    engine::Vector2 end = targetPos;
    if (m_DashTarget) {
        const engine::Vector2 farthest = m_DashTarget->Position().xy();
        if (engine::Distance(start, targetPos) > engine::Distance(start, farthest)) {
            end = farthest;
        }
    }

    while (engine::Distance(go.Position().xy(), end) > kArrivalDistance) {
        const float dt = engine::Time::DeltaTime();
        m_CanWalk = false;
        go.RotateZ(m_RotationSpeedAttacking * dt);
        const engine::Vector3 position = go.Position();
        go.SetPosition(engine::Lerp(position, OnPlane(end, position.z), m_DashSpeed * dt));

        co_await engine::NextFrame();

        if (m_IsChargeReady) {
            m_Damage = m_BaseDamage + m_MaxBonusCapacity + m_ExtraDamage;
            SetTrail(true);
        } else {
            SetTrail(false);
            m_Damage = m_BaseDamage + m_ExtraDamage;
        }
    }

    m_Damage = m_WalkDamage;
    m_CanWalk = true;
    m_IsChargeReady = false;
}

engine::Routine Player::DashCoolDown() {
    const std::uint32_t generation = ++m_DashCoolDownGeneration;
    while (generation == m_DashCoolDownGeneration && m_DashCDCounter < m_DashCoolDown) {
        m_DashCDCounter += engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
}

engine::Routine Player::ChargeAttack() {
    co_await engine::WaitForSeconds(m_TimeToActivate);
    m_IsChargeReady = true;
    PlayClip(m_ChargeReadyAlarm);
    SetTrail(true);
    ShowChargeEffects(true);
}

engine::Routine Player::DisableCharge() {
    m_CanDisableCharge = false;
    float elapsed = 0.0f;
    while (elapsed < m_TimeTiDisableCharge) {
        elapsed += engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
    m_IsChargeReady = false;
    m_CanDisableCharge = true;
    ShowChargeEffects(false);
}

void Player::SpawnCyberExplosion() {
    if (!CyberExplosion || !(engine::Random::Value() < m_CyberExplosionChanceToSpawn)) {
        return;
    }
    engine::GameObject* blast =
        GenericObjectPooling::instance
            ? GenericObjectPooling::instance->GetPooledObject(kCyberExplosionTag)
            : nullptr;
    if (!blast) {
        return;
    }
    blast->SetPosition(gameObject().Position());
    if (auto* damage = blast->GetComponentInChildren<Damage>(true)) {
        damage->m_Damage = SaveKeys::CyberExplosionDamage.Get();  // read at every spawn
    }
    blast->SetActive(true);
}

void Player::SpawnSpark() {
    if (!SparkUpgrade || !(engine::Random::Value() < m_SparkChanceToSpawn)) {
        return;
    }
    engine::GameObject* spark = GenericObjectPooling::instance
                                    ? GenericObjectPooling::instance->GetPooledObject(kSparkTag)
                                    : nullptr;
    if (!spark) {
        return;
    }
    spark->SetPosition(gameObject().Position());
    spark->SetActive(true);
}

void Player::SpawnFlameTrail() {
    if (!FlameTrail || !(engine::Random::Value() < m_FlameTrailChance)) {
        return;
    }
    StartCoroutine(ActiveFlameTrail());
}

engine::Routine Player::ActiveFlameTrail() {
    if (m_FlameTrail) {
        m_FlameTrail->emission.rateOverDistance = kFlameTrailRate;
    }
    co_await engine::WaitForSeconds(m_FlameTrailLifeTime);
    if (m_FlameTrail) {
        m_FlameTrail->emission.rateOverDistance = 0.0f;
    }
}

// ---------------------------------------------------------------------------------------
// Vitality

void Player::TakeDamage(float value) {
    if (!m_CanTakeDamage) {
        return;
    }
    m_IsOnCombo = false;
    m_CurrentCombo = 0;

    if (ShieldButton::HaveShield) {
        ShieldButton::HaveShield = false;
        SaveKeys::HaveShield.Set(false);
        Show(m_Shield, false);
    } else {
        m_Life -= std::trunc(value);
    }

    // The death steps and the game-over event happen here, before the invulnerability.
    if (m_Life <= 0.0f) {
        StartCoroutine(GameOver(false));
    }
    StartCoroutine(Invulnerabily());
    Shake();
    TakeDamageEvent.Raise();
    UpdateLifeBar();
}

engine::Routine Player::Invulnerabily() {
    // Only the newest protection ends it: an older one still waiting (a revive soon after
    // the killing hit) must not cut the new one short.
    const std::uint32_t generation = ++m_InvulnerabilityGeneration;
    m_CanTakeDamage = false;
    SetAnimatorBool(kInvulnerable, true);
    co_await engine::WaitForSeconds(m_InvulnerabilityTime);
    if (generation != m_InvulnerabilityGeneration) {
        co_return;
    }
    SetAnimatorBool(kInvulnerable, false);
    m_CanTakeDamage = true;
}

void Player::UpdateLifeBar() {
    // A machine configured without life reads as an empty bar rather than a division by 0.
    const float ratio = m_InitialLife != 0.0f ? m_Life / m_InitialLife : 0.0f;
    if (m_LifeBar) {
        m_LifeBar->fillAmount = ratio;
    }
    if (m_LifeBarAnimator) {
        m_LifeBarAnimator->SetFloat(kEnergy, ratio);
    }
}

void Player::StartGameOver(bool win) {
    StartCoroutine(GameOver(win));
}

void Player::WinGame() {
    StartCoroutine(GameOver(true));
}

void Player::StartRevive() {
    Revive();
}

engine::Routine Player::GameOver(bool win) {
    engine::GameObject& go = gameObject();
    const std::uint32_t revivesAtStart = m_ReviveCount;
    if (!win) {
        IsDead = true;
        if (m_Collider) {
            m_Collider->SetEnabled(false);
        }
        ShowChargeEffects(false);
        SpawnController::CanSpawn = false;
        Show(m_Blades, false);
        if (m_Renderer) {
            m_Renderer->SetEnabled(false);
        }
        dashAttackCoroutine.Stop();
        engine::GameObject* explosion =
            GenericObjectPooling::instance
                ? GenericObjectPooling::instance->GetPooledObject(kExplosionTag)
                : nullptr;
        if (explosion) {
            explosion->SetPosition(go.Position());
            explosion->SetActive(true);
        }
        m_CanTakeDamage = false;
        m_CanMove = false;
        m_CanWalk = false;
        PlayClip(m_DeathScream);
    }

    engine::Time::SetTimeScale(kGameOverTimeScale);
    SaveKeys::DataCurrency.Set(GameController::DataCurrency);
    GamesController::CountGame();
    // Counted from the run's first frame, also after a continue.
    GamesController::CountGamePlayTime(engine::Time::GameTime() - m_GameStartTime);
    GameOverEvent.Raise(win);

    co_await engine::WaitForSeconds(kGameOverSlowSeconds);

    engine::Time::SetTimeScale(1.0f);
    // A continue taken during the slow motion has already brought the machine back: the
    // end of the death must not freeze it or silence its revival music.
    if (m_ReviveCount != revivesAtStart) {
        co_return;
    }
    m_CanMove = false;
    if (BackgroundAudio::instance) {
        BackgroundAudio::instance->StopMusic();
    }
}

void Player::Revive() {
    engine::GameObject& go = gameObject();
    ++m_ReviveCount;
    go.SetActive(true);
    if (BackgroundAudio::instance) {
        BackgroundAudio::instance->StartRevival();
    }
    IsDead = false;
    if (m_Collider) {
        m_Collider->SetEnabled(true);
    }
    SpawnController::CanSpawn = true;
    Show(m_Blades, true);
    if (m_Renderer) {
        m_Renderer->SetEnabled(true);
    }
    go.SetPosition({0.0f, 0.0f, 0.0f});
    Show(m_ReviveBlast, true);
    m_CanTakeDamage = true;
    m_CanMove = true;
    m_Life = m_InitialLife;
    // m_CanWalk stays as the death left it: the machine walks again after its next dash.
    StartCoroutine(Invulnerabily());
}

// ---------------------------------------------------------------------------------------
// Helpers

void Player::SetTrail(bool charged) {
    if (!m_Trail) {
        return;
    }
    m_Trail->startColor = charged ? kChargedTrailColor : kPlainTrailColor;
    m_Trail->startWidth = charged ? kChargedTrailWidth : kPlainTrailWidth;
}

void Player::ShowChargeEffects(bool show) {
    Show(m_ChargeOrbParticle, show);
    Show(m_ChargeReadyParticle, show);
}

void Player::PlayClip(const std::string& clip) {
    if (!m_Audio) {
        return;
    }
    m_Audio->SetClip(clip);
    if (!AudioController::IsSoundMute()) {
        m_Audio->Play();
    }
}

void Player::SetAnimatorBool(const std::string& name, bool value) {
    if (m_Animator) {
        m_Animator->SetBool(name, value);
    }
}

bool Player::IsOverInterface(int fingerId) {
    const engine::EventSystem* events = engine::EventSystem::Current();
    return events && events->IsPointerOverGameObject(fingerId);
}

void Player::ResetStatics() {
    TakeDamageEvent.Clear();
    GameOverEvent.Clear();
    IsDead = false;
    ExtraDamageUpgrade = false;
    SparkUpgrade = false;
    CyberExplosion = false;
    FlameTrail = false;
    instance = nullptr;
    CanBeFollowed = true;
}

}  // namespace dashfall
