/*
 * Reports a run's starting upgrades and answers ordinary enemy deaths with a brief slow motion.
 * Awake publishes the instance; OnEnable and OnDisable pair the subscription, whose handler
 * captures this and so must not outlive the object. Start replaces the shared DataCurrency with
 * its saved copy, so a change not saved before then is lost.
 */
#include "run/GameController.h"

#include "enemies/EnemyBase.h"
#include "platform/routine/Waits.h"
#include "platform/services/Services.h"
#include "platform/time/Time.h"
#include "run/SaveKeys.h"

namespace dashfall {

void GameController::Awake() {
    instance = this;
}

void GameController::OnEnable() {
    EnemyBase::DeathFeedbackEvent.Subscribe(this, [this] { DeathFeedback(); });
}

void GameController::Start() {
    DataCurrency = SaveKeys::DataCurrency.Get();
    // All six are read before any is sent.
    const auto life = static_cast<float>(SaveKeys::PlayerLife.Get());
    const auto damage = static_cast<float>(SaveKeys::CurrentUpgradeLevelExtraDamage.Get());
    const auto spark = static_cast<float>(SaveKeys::CurrentUpgradeLevelSpark.Get());
    const auto explosion = static_cast<float>(SaveKeys::CurrentUpgradeLevelCyberExplosion.Get());
    const auto charge = static_cast<float>(SaveKeys::CurrentUpgradeLevelHyperStrike.Get());
    const float shield = SaveKeys::HaveShield.EqualsOne() ? 1.0f : 0.0f;

    engine::Analytics& events = engine::Services::Events();
    events.DesignEvent("levelstart:life", life);
    events.DesignEvent("levelstart:damage", damage);
    events.DesignEvent("levelstart:spark", spark);
    events.DesignEvent("levelstart:explosion", explosion);
    events.DesignEvent("levelstart:charge", charge);
    events.DesignEvent("levelstart:shield", shield);
}

void GameController::OnDisable() {
    EnemyBase::DeathFeedbackEvent.Unsubscribe(this);
}

void GameController::OnDestroy() {
    // Another controller may have taken instance in its own Awake; only the current holder clears
    // it.
    if (instance == this) {
        instance = nullptr;
    }
}

void GameController::DeathFeedback() {
    StartCoroutine(DeathFeedbackCoroutine());
}

engine::Routine GameController::DeathFeedbackCoroutine() {
    engine::Time::SetTimeScale(0.1f);
    // Game time runs at a tenth here, so 0.01 s of it lasts about 0.1 s of real time.
    co_await engine::WaitForSeconds(0.01f);
    engine::Time::SetTimeScale(1.0f);
}

void GameController::ResetStatics() {
    instance = nullptr;
    DataCurrency = 0;
}

}  // namespace dashfall
