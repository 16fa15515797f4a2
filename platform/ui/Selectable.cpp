/*
 * Turns the down, move and up calls made by the EventSystem, or by Tap, into a hold count, an over
 * flag, listener calls and the OnPress, OnDrag and OnClick hooks that subclasses override.
 * Disabling clears the hold state and, like destruction, makes the current EventSystem forget the
 * element.
 */
#include "platform/ui/Selectable.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIRect.h"

namespace engine {

Selectable::~Selectable() {
    if (EventSystem* es = EventSystem::Current()) {
        es->Forget(*this);
    }
}

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::OnDisable() {
    ReleaseAll();
    if (EventSystem* es = EventSystem::Current()) {
        es->Forget(*this);
    }
}

void Selectable::ReleaseAll() {
    m_Holds = 0;
    m_PointerOver = false;
}

void Selectable::PointerDown(Vector2 screenPos) {
    ++m_Holds;
    m_PointerOver = true;
    OnPress(screenPos);
    onPointerDown.Invoke();
}

void Selectable::PointerMove(Vector2 screenPos, bool over) {
    m_PointerOver = over;
    OnDrag(screenPos);
}

void Selectable::PointerUp(bool click) {
    if (m_Holds > 0) {
        --m_Holds;
    }
    // With two fingers down, the first up takes m_Holds from 2 to 1 and the element stays held.
    if (m_Holds == 0) {
        m_PointerOver = false;
    }
    onPointerUp.Invoke();
    // Asked after the up listeners, since one of them may have disabled the element.
    if (click && IsInteractable()) {
        OnClick();
    }
}

bool Selectable::Tap() {
    if (!IsInteractable()) {
        return false;
    }
    const UIRect* rect = gameObject().GetComponent<UIRect>();
    const Vector2 middle = rect ? rect->ScreenRect().Center() : Vector2{};
    PointerDown(middle);
    // A down listener may hide the element; then no up follows, as with a finger.
    if (!IsActiveAndEnabled()) {
        return true;
    }
    PointerUp(true);
    return true;
}

}  // namespace engine
