/*
 * Draws the button and handles its press in one call per frame, with the rect worked out anew from
 * the current screen size so it follows a resize.
 */
#include "menu/BackButtonUI.h"

#include "platform/camera/Screen.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/GUI.h"

namespace dashfall {

void BackButtonUI::Update() {
    engine::GUI::buttonFontSize = m_FontSize;
    if (engine::GUI::Button(GetButtonRect(m_ButtonSize), "Back")) {
        engine::SceneManager::LoadScene(0);
    }
}

engine::Rect BackButtonUI::GetButtonRect(engine::Vector2 buttonSize) const {
    const bool right =
        m_ButtonPosition == Position::TopRight || m_ButtonPosition == Position::BottomRight;
    const bool bottom =
        m_ButtonPosition == Position::BottomLeft || m_ButtonPosition == Position::BottomRight;
    const auto width = static_cast<float>(engine::Screen::Width());
    const auto height = static_cast<float>(engine::Screen::Height());
    // y grows downward: on a 1920x1080 screen the default 200x100 button at BottomLeft gets x = 0,
    // y = 980.
    return engine::Rect{right ? width - buttonSize.x : 0.0f, bottom ? height - buttonSize.y : 0.0f,
                        buttonSize.x, buttonSize.y};
}

}  // namespace dashfall
