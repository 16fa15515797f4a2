#pragma once

#include "platform/math/Mathf.h"
#include "platform/ui/Graphic.h"

#include <cmath>
#include <string>

namespace engine {

enum class FillMethod { Horizontal, Vertical, Radial360 };

/// A picture (a sprite name the renderer knows; empty draws a plain rectangle of the
/// colour) stretched over the element's rect. With fillAmount below 1 only that part
/// shows: from the left (horizontal), from the bottom (vertical), or as a pie slice
/// from the top, clockwise unless fillClockwise is off (radial). Bars and timers are
/// images whose fillAmount the game sets.
class Image : public Graphic {
public:
    std::string sprite;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;  ///< 0 to 1; readers use FillAmount()
    bool fillClockwise = true;
    bool preserveAspect = false;

    /// fillAmount clamped to [0, 1] (0 for a value that is not a number).
    float FillAmount() const { return std::isnan(fillAmount) ? 0.0f : Clamp01(fillAmount); }
};

}  // namespace engine
