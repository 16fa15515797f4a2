#pragma once

#include "platform/scene/Component.h"

#include <functional>
#include <vector>

namespace engine {
class GameObject;
}

namespace dashfall {

/// Escape (the phone's back key) closes the topmost open panel of the menu, the way its
/// own close button would.
class MenuEscape : public engine::Component {
public:
    struct Panel {
        engine::GameObject* object = nullptr;
        /// What the panel's close button does.
        std::function<void()> close;
    };
    /// Topmost first: the first shown panel is the one closed.
    std::vector<Panel> panels;

    void Update() override;
};

}  // namespace dashfall
