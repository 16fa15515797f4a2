#pragma once

#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

#include <string>

namespace engine {
class GameObject;
class UIRect;
}  // namespace engine

namespace dashfall {

/// An interface label that stands by a world object while that object is shown (the
/// tutorial's words beside the zealot's target marker), kept whole inside the screen.
class ScreenHint : public engine::Component {
public:
    /// Name of the world object to stand by; the label shows while one such is active.
    std::string m_TargetName;
    /// The label, a centre-anchored element of a canvas.
    engine::UIRect* m_Label = nullptr;
    /// Screen pixels from the object's point on screen to the label's centre.
    engine::Vector2 m_Offset;

    void Update() override;
};

}  // namespace dashfall
