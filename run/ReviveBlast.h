#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace dashfall {

/// The blast around the machine at a revive: the run goes into slow motion while it shows,
/// then back to normal speed, and the blast switches itself off.
class ReviveBlast : public engine::Component {
public:
    /// Seconds of game time the slow motion lasts (five times as long in real time).
    float m_Duration = 0.0f;

    /// The time scale while the blast shows.
    static constexpr float kSlowTimeScale = 0.2f;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine SlowMotion();

    // A blast cut short (its object switched off, the scene left) must still give the run
    // its normal speed back, or the slow motion would outlive it.
    bool m_IsSlowing = false;
};

}  // namespace dashfall
