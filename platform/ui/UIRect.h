#pragma once

#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"

namespace engine {

/// Common anchor layouts for a portrait phone screen. Each sets the anchors and puts
/// the pivot on the same edge or corner; the Stretch presets span the parent.
enum class AnchorPreset {
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
    Stretch,        ///< the whole parent
    StretchTop,     ///< full width along the top edge
    StretchBottom,  ///< full width along the bottom edge
    StretchMiddle,  ///< full width across the middle
};

/// The screen-space rectangle of an interface element, laid out in its parent's rect
/// (the nearest ancestor with a UIRect, or the whole logical screen, 1080 x 1920 px,
/// origin bottom left, for an element right under a Canvas).
///
/// The anchors are fractions of the parent rect. Where an axis's anchors meet, the
/// element is sizeDelta wide on that axis; where they differ, sizeDelta is added to the
/// span between them (negative values inset). anchoredPosition is the pivot's offset
/// from the anchor point (the anchors interpolated at the pivot). The object's local
/// scale x and y scale the element about its pivot; rotation is not modelled.
class UIRect : public Component {
public:
    UIRect() : Component(Role::Layout) {}

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;           ///< pixels
    Vector2 sizeDelta{100.0f, 100.0f};  ///< pixels

    /// Sets anchors and pivot to the preset (position and size stay).
    void SetAnchorPreset(AnchorPreset preset);
    /// Preset, position and size at once; returns itself for chaining.
    UIRect& Place(AnchorPreset preset, Vector2 position, Vector2 size);

    /// The rect in the parent's frame before any scale.
    Rect LocalRect() const;
    /// The rect on screen, with this object's and its interface ancestors' scales.
    Rect ScreenRect() const;
    /// The rect this one is laid out in.
    Rect ParentRect() const;
    /// The whole logical screen.
    static Rect ScreenBounds();
};

}  // namespace engine
