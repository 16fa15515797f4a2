/*
 * Polls the Escape key each frame and closes one shown panel per press, passing over entries that
 * lack a close action.
 */
#include "menu/MenuEscape.h"

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"

namespace dashfall {

void MenuEscape::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        return;
    }
    for (const Panel& panel : panels) {
        if (panel.object && panel.object->ActiveInHierarchy() && panel.close) {
            panel.close();
            return;
        }
    }
}

}  // namespace dashfall
