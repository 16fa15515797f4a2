/*
 * Runs immediate-mode buttons on state kept between calls: where fingers went down and what was
 * drawn. The first Button call of a frame empties the items and records new touches through
 * BeginFrameIfNew. Each call then tests its rect against those points, appends an item and reports
 * a click.
 */
#include "platform/ui/GUI.h"

#include "platform/camera/Screen.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"

#include <algorithm>

namespace engine {

Rect GUI::ToScreen(const Rect& r) {
    // On a screen 600 high, a rect at y 10 with height 40 gets y 550.
    return {r.x, static_cast<float>(Screen::Height()) - r.y - r.height, r.width, r.height};
}

void GUI::Reset() {
    s_Items.clear();
    s_Downs.clear();
    s_Frame = -1;
}

void GUI::BeginFrameIfNew() {
    const std::int64_t frame = Time::FrameCount();
    if (frame == s_Frame) {
        return;
    }
    if (frame < s_Frame) {
        s_Downs.clear();  // a new engine started counting again
    }
    s_Frame = frame;
    s_Items.clear();
    // Remember where this frame's new fingers went down; later frames test against it.
    const int n = Input::TouchCount();
    for (int i = 0; i < n; ++i) {
        const Touch t = Input::GetTouch(i);
        if (t.phase == TouchPhase::Began) {
            // Ended fingers stay in the list, so a new finger with the same id must replace the
            // old start point.
            std::erase_if(s_Downs, [&](const Down& d) { return d.fingerId == t.fingerId; });
            s_Downs.push_back(Down{t.fingerId, t.position.x, t.position.y});
        }
    }
}

const std::vector<GUI::Item>& GUI::Items() {
    static const std::vector<Item> kNone;
    // Before the first Button call of a frame, s_Items still holds an earlier frame's buttons.
    return s_Frame == Time::FrameCount() ? s_Items : kNone;
}

bool GUI::Button(const Rect& topLeftRect, const std::string& label) {
    BeginFrameIfNew();
    const Rect r = ToScreen(topLeftRect);
    bool clicked = false;
    bool pressed = false;
    const int n = Input::TouchCount();
    for (int i = 0; i < n; ++i) {
        const Touch t = Input::GetTouch(i);
        const auto down = std::find_if(s_Downs.begin(), s_Downs.end(),
                                       [&](const Down& d) { return d.fingerId == t.fingerId; });
        if (down == s_Downs.end() || !r.Contains(Vector2{down->x, down->y})) {
            continue;
        }
        const bool inside = r.Contains(t.position);
        if (t.phase == TouchPhase::Ended) {
            clicked = clicked || inside;
        } else if (t.phase != TouchPhase::Canceled) {
            pressed = pressed || inside;
        }
    }
    if (InputState* state = Input::State()) {
        auto& presses = state->ButtonPresses();
        const auto it = std::find(presses.begin(), presses.end(), label);
        if (it != presses.end()) {
            // Each call uses up one press, so two buttons with the same label need two presses.
            presses.erase(it);
            clicked = true;
        }
    }
    s_Items.push_back(Item{r, label, buttonFontSize, pressed});
    return clicked;
}

}  // namespace engine
