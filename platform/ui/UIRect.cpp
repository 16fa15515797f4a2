/*
 * Computes where an interface element lies on screen from its anchors, pivot, offset and size.
 * LocalRect asks ParentRect, which asks the parent's LocalRect, and so on up to a canvas or the
 * top of the hierarchy, where the screen bounds end the recursion. ScreenRect then applies the
 * scales of the element and its layout ancestors. Nothing is cached, so field changes show in the
 * next call.
 */
#include "platform/ui/UIRect.h"

#include "platform/camera/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The nearest ancestor that lays this element out: a UIRect, or the screen when a
// Canvas (or nothing) comes first.
const UIRect* LayoutParent(const GameObject& object) {
    for (const GameObject* p = object.Parent(); p; p = p->Parent()) {
        // Tested before the UIRect, so an ancestor holding both counts as a canvas and yields the
        // screen.
        if (p->GetComponentOfRole<Canvas>(Component::Role::Canvas)) {
            return nullptr;
        }
        if (const UIRect* r = p->GetComponentOfRole<UIRect>(Component::Role::Layout)) {
            return r;
        }
    }
    return nullptr;
}

Vector2 PivotPoint(const Rect& r, Vector2 pivot) {
    return {r.x + r.width * pivot.x, r.y + r.height * pivot.y};
}

Rect ScaleAbout(const Rect& r, Vector2 about, Vector3 scale) {
    const float x0 = about.x + (r.xMin() - about.x) * scale.x;
    const float x1 = about.x + (r.xMax() - about.x) * scale.x;
    const float y0 = about.y + (r.yMin() - about.y) * scale.y;
    const float y1 = about.y + (r.yMax() - about.y) * scale.y;
    // A negative scale swaps the edges; taking the smaller edge and the absolute span keeps width
    // and height from going negative. An edge pair 10 and 30 scaled by -1 about 10 becomes 10 and
    // -10, giving x -10 and width 20.
    return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

}  // namespace

Rect UIRect::ScreenBounds() {
    return {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

void UIRect::SetAnchorPreset(AnchorPreset preset) {
    // Giving the pivot the same fractions as the anchors makes a zero anchoredPosition sit flush
    // with that edge or corner.
    auto point = [this](float ax, float ay) { anchorMin = anchorMax = pivot = Vector2{ax, ay}; };
    switch (preset) {
        case AnchorPreset::Center:
            point(0.5f, 0.5f);
            break;
        case AnchorPreset::Top:
            point(0.5f, 1.0f);
            break;
        case AnchorPreset::Bottom:
            point(0.5f, 0.0f);
            break;
        case AnchorPreset::Left:
            point(0.0f, 0.5f);
            break;
        case AnchorPreset::Right:
            point(1.0f, 0.5f);
            break;
        case AnchorPreset::TopLeft:
            point(0.0f, 1.0f);
            break;
        case AnchorPreset::TopRight:
            point(1.0f, 1.0f);
            break;
        case AnchorPreset::BottomLeft:
            point(0.0f, 0.0f);
            break;
        case AnchorPreset::BottomRight:
            point(1.0f, 0.0f);
            break;
        case AnchorPreset::Stretch:
            anchorMin = {0.0f, 0.0f};
            anchorMax = {1.0f, 1.0f};
            pivot = {0.5f, 0.5f};
            break;
        case AnchorPreset::StretchTop:
            anchorMin = {0.0f, 1.0f};
            anchorMax = {1.0f, 1.0f};
            pivot = {0.5f, 1.0f};
            break;
        case AnchorPreset::StretchBottom:
            anchorMin = {0.0f, 0.0f};
            anchorMax = {1.0f, 0.0f};
            pivot = {0.5f, 0.0f};
            break;
        case AnchorPreset::StretchMiddle:
            anchorMin = {0.0f, 0.5f};
            anchorMax = {1.0f, 0.5f};
            pivot = {0.5f, 0.5f};
            break;
    }
}

UIRect& UIRect::Place(AnchorPreset preset, Vector2 position, Vector2 size) {
    SetAnchorPreset(preset);
    anchoredPosition = position;
    sizeDelta = size;
    return *this;
}

Rect UIRect::ParentRect() const {
    const UIRect* parent = LayoutParent(gameObject());
    return parent ? parent->LocalRect() : ScreenBounds();
}

Rect UIRect::LocalRect() const {
    if (gameObject().GetComponentOfRole<Canvas>(Role::Canvas)) {
        return ScreenBounds();  // a canvas is the screen, whatever its fields say
    }
    const Rect parent = ParentRect();
    const float ax0 = parent.x + parent.width * anchorMin.x;
    const float ax1 = parent.x + parent.width * anchorMax.x;
    const float ay0 = parent.y + parent.height * anchorMin.y;
    const float ay1 = parent.y + parent.height * anchorMax.y;
    // StretchTop in a 1080 x 1920 parent, with sizeDelta (-40, 100) and anchoredPosition (0, -20):
    // width is 1080 - 40 = 1040, height 0 + 100, the pivot lands at (540, 1900), and the rect
    // starts at (20, 1800).
    const float width = (ax1 - ax0) + sizeDelta.x;
    const float height = (ay1 - ay0) + sizeDelta.y;
    const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return {px - width * pivot.x, py - height * pivot.y, width, height};
}

Rect UIRect::ScreenRect() const {
    const GameObject& self = gameObject();
    if (self.GetComponentOfRole<Canvas>(Role::Canvas)) {
        return ScreenBounds();
    }
    Rect r = LocalRect();
    r = ScaleAbout(r, PivotPoint(r, pivot), self.LocalScale());
    // Each interface ancestor scales its whole content about its own pivot.
    for (const UIRect* a = LayoutParent(self); a; a = LayoutParent(a->gameObject())) {
        // The order runs from the inside out. Each ancestor's pivot comes from its unscaled rect,
        // which is right here because no scale from further out has been applied to r yet. The
        // walk ends below the canvas, so the canvas object's own scale has no effect.
        const Rect ar = a->LocalRect();
        r = ScaleAbout(r, PivotPoint(ar, a->pivot), a->gameObject().LocalScale());
    }
    return r;
}

}  // namespace engine
