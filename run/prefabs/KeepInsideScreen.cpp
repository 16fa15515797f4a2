/*
 * Each frame puts the element back at its offset, measures its screen rectangle and shifts it by
 * whatever sticks out.
 */
#include "run/prefabs/KeepInsideScreen.h"

#include "platform/ui/Rect.h"
#include "platform/ui/UIRect.h"

#include <algorithm>

namespace dashfall {

void KeepInsideScreen::OnEnable() {
    Place();
}

void KeepInsideScreen::Update() {
    Place();
}

void KeepInsideScreen::Place() {
    if (!m_Rect) {
        return;
    }
    // Measuring from the plain offset keeps earlier corrections from adding up.
    m_Rect->anchoredPosition = m_Offset;
    const engine::Rect r = m_Rect->ScreenRect();
    const engine::Rect screen = engine::UIRect::ScreenBounds();
    // Sticking out 12 on the right gives dx = -12.
    const float dx =
        std::max(0.0f, screen.xMin() - r.xMin()) - std::max(0.0f, r.xMax() - screen.xMax());
    const float dy =
        std::max(0.0f, screen.yMin() - r.yMin()) - std::max(0.0f, r.yMax() - screen.yMax());
    m_Rect->anchoredPosition = {m_Offset.x + dx, m_Offset.y + dy};
}

}  // namespace dashfall
