#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace engine {

class Graphic;

/// An on/off switch: a click flips it. `graphic` (the check mark), when set, is
/// enabled exactly while the toggle is on.
class Toggle : public Selectable {
public:
    UIEvent<bool> onValueChanged;
    Graphic* graphic = nullptr;

    bool IsOn() const { return m_IsOn; }
    /// Sets the state; listeners hear of a change.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

protected:
    void OnClick() override { SetIsOn(!m_IsOn); }

private:
    void Show();
    bool m_IsOn = true;
};

}  // namespace engine
