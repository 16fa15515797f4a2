/*
 * Colours a label and an image from a list, picked each frame by an animator number.
 */
#include "run/prefabs/ParameterTint.h"

#include "platform/animation/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cmath>

namespace dashfall {

void ParameterTint::Update() {
    // An empty list has no last index, so it must leave here.
    if (!animator || colours.empty()) {
        return;
    }
    const float value = animator->GetFloat(parameter);
    const float last = static_cast<float>(colours.size() - 1);
    // Not a number reads as the first colour.
    const float at = value > 0.0f ? std::fmin(std::round(value), last) : 0.0f;
    // With three colours, 1.6 picks index 2 and 7 is held at 2.
    const engine::Color& colour = colours[static_cast<std::size_t>(at)];
    if (text) {
        text->color = colour;
    }
    if (image) {
        image->color = colour;
    }
}

}  // namespace dashfall
