#pragma once

#include "platform/math/Vector2.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen this frame; positions in screen pixels, origin bottom left.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
    None,
    Space,
    Escape,
    Return,
    Backspace,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    A,
    D,
    S,
    W,
    P,
    R,
    F3,
    F11,
    F12,
    Count
};

/// One raw input report, as a backend makes it (for recording sessions).
struct RawInputEvent {
    enum class Kind { FingerDown, FingerMove, FingerUp, Key, Button, ButtonHold };
    Kind kind = Kind::FingerDown;
    int fingerId = 0;
    Vector2 position;
    KeyCode key = KeyCode::None;
    bool down = false;
    std::string button;
};

/// Raw input as a backend reports it between frames; the engine turns it into the
/// frame's touches when a frame begins.
class InputState {
public:
    /// Fingers a touch screen reports at once; finger ids run from 0 to one below.
    static constexpr int kMaxFingers = 10;

    /// Told of every raw report, whoever makes it (scripts, the bot, the window).
    std::function<void(const RawInputEvent&)> observer;

    void FingerDown(int fingerId, Vector2 screenPos);
    void FingerMove(int fingerId, Vector2 screenPos);
    void FingerUp(int fingerId, Vector2 screenPos);
    void SetPointer(Vector2 screenPos) { m_Pointer = screenPos; }
    void SetKey(KeyCode key, bool down);
    /// Presses the named interface button as a tap on it would.
    void PressButton(std::string name);
    /// Puts a finger down on the named element (down) or lifts it again, as a person
    /// holding it would; hold-to-buy controls see the press and the release.
    void HoldButton(std::string name, bool down);

    /// Engine only: fixes this frame's touches, phases and key edges.
    void BeginFrame();

    const std::vector<Touch>& Touches() const { return m_Touches; }
    Vector2 Pointer() const { return m_Pointer; }
    bool Key(KeyCode k) const { return m_Keys[static_cast<int>(k)]; }
    bool KeyDown(KeyCode k) const {
        return m_Keys[static_cast<int>(k)] && !m_PrevKeys[static_cast<int>(k)];
    }
    bool KeyUp(KeyCode k) const {
        return !m_Keys[static_cast<int>(k)] && m_PrevKeys[static_cast<int>(k)];
    }
    /// Button presses of this frame (taken by the interface when it handles them).
    std::vector<std::string>& ButtonPresses() { return m_FrameButtons; }
    /// A named hold that begins (true) or ends (false).
    struct ButtonHold {
        std::string name;
        bool down = false;
    };
    /// Named holds of this frame (taken by the interface when it handles them).
    std::vector<ButtonHold>& ButtonHolds() { return m_FrameHolds; }

private:
    struct Finger {
        int id = 0;
        Vector2 position;
        Vector2 lastReported;
        bool down = false;
        bool beganPending = false;
        bool upPending = false;
        bool moved = false;
        bool endedShown = false;
    };
    Finger* FindFinger(int id);

    std::vector<Finger> m_Fingers;
    std::vector<Touch> m_Touches;
    Vector2 m_Pointer;
    std::array<bool, static_cast<int>(KeyCode::Count)> m_RawKeys{};
    std::array<bool, static_cast<int>(KeyCode::Count)> m_Keys{};
    std::array<bool, static_cast<int>(KeyCode::Count)> m_PrevKeys{};
    std::vector<std::string> m_ButtonPresses;
    std::vector<std::string> m_FrameButtons;
    std::vector<ButtonHold> m_ButtonHolds;
    std::vector<ButtonHold> m_FrameHolds;
};

/// The game's view of this frame's input.
class Input {
public:
    static int TouchCount();
    static Touch GetTouch(int index);
    /// The pointer (mouse) position in screen pixels.
    static Vector2 MousePosition();
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);

    static void Bind(InputState* state) { s_State = state; }
    static InputState* State() { return s_State; }

private:
    static inline InputState* s_State = nullptr;
};

}  // namespace engine
