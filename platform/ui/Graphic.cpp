/*
 * Looks up the UIRect on the graphic's own object at each call; hit testing depends on that rect,
 * the enabled state and the canvas groups above.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UIRect.h"

namespace engine {

UIRect* Graphic::GetRect() const {
    return gameObject().GetComponentOfRole<UIRect>(Role::Layout);
}

Rect Graphic::ScreenRect() const {
    const UIRect* r = GetRect();
    return r ? r->ScreenRect() : Rect{};
}

bool Graphic::IsRaycastable() const {
    return raycastTarget && IsActiveAndEnabled() && GetRect() != nullptr &&
           CanvasGroup::AllowsRaycasts(gameObject());
}

}  // namespace engine
