#pragma once

#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class CanvasGroup;
}  // namespace engine

namespace dashfall {

/// The look of an interface animation: while the animator is in one of the listed
/// states, the group's alpha runs from `from` to `to` over the state's length. Put it
/// after the animator so it reads the state of the same frame.
class StateFade : public engine::Component {
public:
    struct Curve {
        std::string state;
        float from = 1.0f;
        float to = 1.0f;
    };

    engine::Animator* animator = nullptr;
    engine::CanvasGroup* group = nullptr;
    std::vector<Curve> curves;

    void Update() override;
};

}  // namespace dashfall
