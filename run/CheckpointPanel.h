#pragma once

#include "platform/scene/Component.h"

namespace engine {
class Image;
}

namespace dashfall {

/// The checkpoint panel's progress bar: the best progress reached so far.
class CheckpointPanel : public engine::Component {
public:
    engine::Image* m_ProgressBarFill = nullptr;

    void Start() override;

    /// Fill = maxProgress / 100 (percent to fraction).
    void FillProgressBar(float maxProgress);
};

}  // namespace dashfall
