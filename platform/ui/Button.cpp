/*
 * Records the frame of a click before running its listeners, so they already see it.
 */
#include "platform/ui/Button.h"

#include "platform/time/Time.h"

namespace engine {

bool Button::WasClickedThisFrame() const {
    return m_LastClickFrame == Time::FrameCount();
}

void Button::OnClick() {
    m_LastClickFrame = Time::FrameCount();
    onClick.Invoke();
}

}  // namespace engine
