/*
 * Gathers raw input reported between frames and turns it into one consistent picture per frame.
 * Finger, key and button calls change only pending state and tell the observer on the way;
 * BeginFrame then fixes the touches, key states and button lists for the frame. The pointer skips
 * this step and shows its latest value at once. The static Input functions read through the bound
 * state and give empty answers while none is bound.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace engine {

// The returned pointer holds only until m_Fingers next grows or has entries erased.
InputState::Finger* InputState::FindFinger(int id) {
    for (Finger& f : m_Fingers) {
        if (f.id == id) {
            return &f;
        }
    }
    return nullptr;
}

void InputState::PressButton(std::string name) {
    if (observer) {
        RawInputEvent e;
        e.kind = RawInputEvent::Kind::Button;
        e.button = name;
        observer(e);
    }
    // The observer's copy is made first, because the name is moved away here.
    m_ButtonPresses.push_back(std::move(name));
}

void InputState::HoldButton(std::string name, bool down) {
    if (observer) {
        RawInputEvent e;
        e.kind = RawInputEvent::Kind::ButtonHold;
        e.button = name;
        e.down = down;
        observer(e);
    }
    m_ButtonHolds.push_back(ButtonHold{std::move(name), down});
}

void InputState::FingerDown(int fingerId, Vector2 screenPos) {
    if (observer) {
        observer(RawInputEvent{
            RawInputEvent::Kind::FingerDown, fingerId, screenPos, KeyCode::None, false, {}});
    }
    Finger* f = FindFinger(fingerId);
    if (!f) {
        m_Fingers.push_back(Finger{});
        f = &m_Fingers.back();
        f->id = fingerId;
    } else if (f->down && !f->upPending) {
        // A second down for a finger still held counts as a move, so the game sees no second
        // Began.
        FingerMove(fingerId, screenPos);
        return;
    }
    *f = Finger{};
    f->id = fingerId;
    f->position = screenPos;
    f->lastReported = screenPos;
    f->down = true;
    f->beganPending = true;
}

void InputState::FingerMove(int fingerId, Vector2 screenPos) {
    Finger* f = FindFinger(fingerId);
    if (!f || !f->down) {
        return;
    }
    // The comparison has a tolerance: a shift below 0.00001 is neither reported nor marked as
    // movement.
    if (observer && f->position != screenPos) {
        observer(RawInputEvent{
            RawInputEvent::Kind::FingerMove, fingerId, screenPos, KeyCode::None, false, {}});
    }
    if (f->position != screenPos) {
        f->moved = true;
    }
    f->position = screenPos;
}

void InputState::FingerUp(int fingerId, Vector2 screenPos) {
    Finger* f = FindFinger(fingerId);
    if (!f || !f->down) {
        return;
    }
    if (observer) {
        observer(RawInputEvent{
            RawInputEvent::Kind::FingerUp, fingerId, screenPos, KeyCode::None, false, {}});
    }
    f->position = screenPos;
    // The finger stays down until BeginFrame has shown its end.
    f->upPending = true;
}

void InputState::SetKey(KeyCode key, bool down) {
    // Repeats of the same state stop here, so the observer hears only changes.
    if (m_RawKeys[static_cast<int>(key)] == down) {
        return;
    }
    if (observer) {
        observer(RawInputEvent{RawInputEvent::Kind::Key, 0, {}, key, down, {}});
    }
    m_RawKeys[static_cast<int>(key)] = down;
}

// A tap that lands and lifts between two frames takes three calls: the first shows Began, the
// second Ended, the third removes the finger.
void InputState::BeginFrame() {
    m_Touches.clear();
    // Fingers whose end was shown last frame leave.
    std::erase_if(m_Fingers, [](const Finger& f) { return f.endedShown; });
    for (Finger& f : m_Fingers) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        t.deltaPosition = f.position - f.lastReported;
        if (f.beganPending) {
            // A tap that went down and up between two frames still begins first.
            t.phase = TouchPhase::Began;
            t.deltaPosition = Vector2{};
            f.beganPending = false;
        } else if (f.upPending) {
            t.phase = TouchPhase::Ended;
            f.endedShown = true;
            f.down = false;
        } else if (f.moved) {
            t.phase = TouchPhase::Moved;
        } else {
            t.phase = TouchPhase::Stationary;
        }
        f.moved = false;
        f.lastReported = f.position;
        m_Touches.push_back(t);
    }
    // Last frame's keys must be saved before they are overwritten, or KeyDown and KeyUp would find
    // no edges.
    m_PrevKeys = m_Keys;
    m_Keys = m_RawKeys;
    m_FrameButtons.clear();
    // The swap hands over the pending presses and leaves an empty list for new ones; presses
    // nobody took last frame are dropped.
    m_FrameButtons.swap(m_ButtonPresses);
    m_FrameHolds.clear();
    m_FrameHolds.swap(m_ButtonHolds);
}

int Input::TouchCount() {
    return s_State ? static_cast<int>(s_State->Touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
    // A bad index gives a default Touch, whose phase is Began, so check TouchCount first.
    if (!s_State || index < 0 || index >= TouchCount()) {
        return {};
    }
    return s_State->Touches()[static_cast<std::size_t>(index)];
}

Vector2 Input::MousePosition() {
    return s_State ? s_State->Pointer() : Vector2{};
}
bool Input::GetKey(KeyCode key) {
    return s_State && s_State->Key(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return s_State && s_State->KeyDown(key);
}

}  // namespace engine
