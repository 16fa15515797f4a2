#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "run/SaturatingInt32.h"

#include <cstdint>

namespace dashfall {

/// The run controller: loads the live Data balance and reports the upgrades a run
/// starts with, and slows time for a moment at every ordinary enemy death.
class GameController : public engine::Component {
public:
    /// Set when the object is created.
    static inline GameController* instance = nullptr;
    /// The live Data balance for the whole application. Earnings and spendings stop at
    /// the 32-bit limits instead of wrapping; the key "DataCurrency" is its saved copy.
    static inline SaturatingInt32 DataCurrency = 0;

    /// Adds value to DataCurrency (negative values subtract). Nothing is saved.
    static void SetScore(std::int32_t value) { DataCurrency += value; }

    void Awake() override;
    void OnEnable() override;
    /// Loads the balance and sends the six run-start design events.
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Starts the short slow motion; listens to EnemyBase::DeathFeedbackEvent.
    void DeathFeedback();

    /// Tests: the shared state of a fresh program.
    static void ResetStatics();

private:
    /// Time scale 0.1 for 0.01 s of game time, then back to 1.
    engine::Routine DeathFeedbackCoroutine();
};

}  // namespace dashfall
