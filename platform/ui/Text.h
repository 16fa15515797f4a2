#pragma once

#include "platform/ui/Graphic.h"

#include <string>

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// A text label drawn in the element's rect. Labels do not take touches unless
/// raycastTarget is set, so a HUD line over the arena never swallows a dash.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    int fontSize = 48;  ///< pixels
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
};

}  // namespace engine
