#pragma once

#include "platform/scene/Component.h"

namespace engine {
class Image;
}

namespace dashfall {

/// The HUD's thin progress strip under the boss marks: it fills as the run's waves go by.
class BossProgressStrip : public engine::Component {
public:
    engine::Image* m_Fill = nullptr;
    /// Waves in the run (scene).
    int m_WaveCount = 0;

    void Update() override;
};

}  // namespace dashfall
