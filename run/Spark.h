#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace dashfall {

/// The spark the special move may release: a pooled object that carries the thunder bolt
/// for a while and then returns itself to the pool. Its lifetime is the upgrade's saved
/// value, read on the object's first frame.
class Spark : public engine::Component {
public:
    /// Seconds the spark lives; supplied with the template, replaced by "SparkLifeTime" on
    /// the object's first frame.
    float m_LifeTime = 0.0f;

    void Start() override;
    void OnEnable() override;

private:
    /// Waits the lifetime read when the spark appeared, then deactivates the object.
    engine::Routine LifeTimeCountdown();
};

}  // namespace dashfall
