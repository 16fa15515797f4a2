#pragma once

#include "platform/scene/Component.h"

namespace engine {
class Image;
}

namespace dashfall {

/// A ring that keeps pulsing out from its centre: the element grows from one scale to
/// another while its picture fades, then starts again. Real time, so the hint keeps its
/// pace through slow motion.
class Pulse : public engine::Component {
public:
    engine::Image* image = nullptr;
    float period = 1.1f;  ///< seconds per pulse
    float fromScale = 0.45f;
    float toScale = 1.15f;

    void OnEnable() override;
    void Update() override;

private:
    void Apply() const;
    float m_Phase = 0.0f;
};

}  // namespace dashfall
