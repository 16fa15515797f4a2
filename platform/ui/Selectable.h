#pragma once

#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/ui/UIEvent.h"

namespace engine {

/// The base of every interface element that takes input (buttons, sliders, toggles).
/// It takes touches through the raycast-target graphics on its object and below; the
/// EventSystem routes them. It takes no input while not interactable, while its object
/// is inactive, or under a canvas group that is not interactable.
class Selectable : public Component {
public:
    bool interactable = true;
    /// A finger went down on the element ("hold" controls start here).
    UIEvent<> onPointerDown;
    /// That finger came up again, wherever it is now.
    UIEvent<> onPointerUp;

    Selectable() = default;
    ~Selectable() override;

    /// Takes input now.
    bool IsInteractable() const;
    /// A finger that went down on it is still down.
    bool IsHeld() const { return m_Holds > 0; }
    /// Held with the finger over it: the pressed look.
    bool IsPressed() const { return m_Holds > 0 && m_PointerOver; }

    /// What a quick tap in its middle does, if it takes input now: down, up, then the
    /// element's own response (a click, a flip). Returns whether it took the tap.
    bool Tap();

    void OnDisable() override;

protected:
    /// The element's response to a finger going down and moving (sliders follow it).
    virtual void OnPress(Vector2 screenPos) { (void)screenPos; }
    virtual void OnDrag(Vector2 screenPos) { (void)screenPos; }
    /// A finger that went down on it came up over it.
    virtual void OnClick() {}

private:
    friend class EventSystem;

    void PointerDown(Vector2 screenPos);
    void PointerMove(Vector2 screenPos, bool over);
    void PointerUp(bool click);
    void ReleaseAll();

    int m_Holds = 0;
    bool m_PointerOver = false;
};

}  // namespace engine
