#pragma once

#include "platform/ui/Rect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Immediate-mode interface for the toolkit's sample screens: a call per frame draws a
/// button and says whether it was clicked in this frame. Rects are in logical pixels
/// measured from the top left of the screen, y growing downwards, as immediate-mode
/// layouts are written. A click is a finger that went down inside the rect and came up
/// inside it, or a named press ({"button":LABEL}) no interface element took.
class GUI {
public:
    /// What a frame's calls drew, for the renderer (screen rect origin bottom left).
    struct Item {
        Rect screenRect;
        std::string label;
        int fontSize = 0;
        bool pressed = false;  ///< a finger that went down inside is still down inside
    };

    /// Font size of the default button style, in pixels.
    static inline int buttonFontSize = 40;

    /// Draws a button this frame; true in the frame it is clicked.
    static bool Button(const Rect& topLeftRect, const std::string& label);

    /// The items drawn in the current frame.
    static const std::vector<Item>& Items();
    /// Converts a top-left rect to a screen rect (origin bottom left).
    static Rect ToScreen(const Rect& topLeftRect);
    /// Forgets fingers and items (tests, scene changes).
    static void Reset();

private:
    static void BeginFrameIfNew();

    struct Down {
        int fingerId;
        float x;
        float y;  // screen pixels, origin bottom left
    };
    static inline std::vector<Item> s_Items;
    static inline std::vector<Down> s_Downs;
    static inline std::int64_t s_Frame = -1;
};

}  // namespace engine
