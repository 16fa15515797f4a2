#pragma once

#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"

#include <cstdint>

namespace dashfall {

/// A plain immediate-mode "Back" button in a screen corner that returns to the first
/// scene of the build's list.
class BackButtonUI : public engine::Component {
public:
    enum class Position : int { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };

    /// Pixels.
    engine::Vector2 m_ButtonSize{200.0f, 100.0f};
    std::int32_t m_FontSize = 45;
    Position m_ButtonPosition = Position::BottomLeft;

    /// The immediate-mode pass: draws the button and answers its press.
    void Update() override;

    /// The button's rect, measured from the top left of the screen.
    engine::Rect GetButtonRect(engine::Vector2 buttonSize) const;
};

}  // namespace dashfall
