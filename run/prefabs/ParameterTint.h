#pragma once

#include "platform/effects/Color.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine

namespace dashfall {

/// The look of an interface element driven by an animator number: while the animator's
/// float `parameter` holds v, the label and the image take colours[v rounded], held
/// within the list. Put it after the animator so it reads the value of the same frame.
class ParameterTint : public engine::Component {
public:
    engine::Animator* animator = nullptr;
    std::string parameter;
    std::vector<engine::Color> colours;
    engine::Text* text = nullptr;
    engine::Image* image = nullptr;

    void Update() override;
};

}  // namespace dashfall
