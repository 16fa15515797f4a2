#pragma once

#include "platform/effects/Color.h"
#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"

namespace engine {

class UIRect;

/// Something the interface draws in its object's UIRect (an image, a text). A graphic
/// that is a raycast target takes touches for the nearest button, slider or toggle on
/// its object or above it, and hides whatever lies under it from touches.
class Graphic : public Component {
public:
    Graphic() : Component(Role::Graphic) {}

    Color color = Color::White();
    bool raycastTarget = true;

    /// The object's UIRect, or null (a graphic without one is not drawn or touched).
    UIRect* GetRect() const;
    /// Its rect on screen; empty without a UIRect.
    Rect ScreenRect() const;
    /// Takes part in hit tests now: active, enabled, a target, with a UIRect, and not
    /// under a canvas group that lets touches through.
    bool IsRaycastable() const;
};

}  // namespace engine
