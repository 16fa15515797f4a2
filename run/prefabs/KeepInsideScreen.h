#pragma once

#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

namespace engine {
class UIRect;
}

namespace dashfall {

/// Keeps an interface element whole on the screen while its parent moves about (a
/// caption that rides on a pointer near the edge): it sits at its offset when there is
/// room, and slides in otherwise.
class KeepInsideScreen : public engine::Component {
public:
    engine::UIRect* m_Rect = nullptr;
    engine::Vector2 m_Offset;

    void OnEnable() override;
    void Update() override;

private:
    void Place();
};

}  // namespace dashfall
