/*
 * Keeps the on/off state and updates the graphic before telling listeners, so they find the check
 * mark already matching.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"

namespace engine {

void Toggle::Show() {
    if (graphic) {
        graphic->SetEnabled(m_IsOn);
    }
}

void Toggle::SetIsOn(bool on) {
    if (on == m_IsOn) {
        return;
    }
    m_IsOn = on;
    Show();
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    m_IsOn = on;
    Show();
}

}  // namespace engine
