#pragma once

#include "platform/input/Input.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace dashfall {

/// One line of a scripted input file.
struct InputEvent {
    enum class Kind { Finger, Key, Button, ButtonHold };
    std::int64_t frame = 0;
    Kind kind = Kind::Finger;
    int finger = 0;
    engine::TouchPhase phase = engine::TouchPhase::Began;
    float x = 0.0f;
    float y = 0.0f;
    std::string key;
    /// Keys, and named holds: true when the hold begins.
    bool down = false;
    std::string button;
};

/// A bad input file: the message names the file and line.
class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads `{"frame":N,"finger":0,"phase":"began","x":PX,"y":PY}`, `{"frame":N,"key":"space",
/// "down":true}`, `{"frame":N,"button":"NAME"}` (a tap) and `{"frame":N,"button":"NAME",
/// "phase":"began"}` ... `"ended"` (a hold) lines. Sorted by frame, stable.
std::vector<InputEvent> ParseInputScript(const std::string& fileName, const std::string& text);

/// The JSON line of one event, as ParseInputScript reads it back.
std::string FormatInputEvent(const InputEvent& e);

/// Key names of the script format ("space", "escape", ...), or KeyCode::None.
engine::KeyCode KeyFromName(const std::string& name);
std::string KeyName(engine::KeyCode key);

/// Everything that feeds the engine's input goes through here, so a session can be
/// recorded and replayed exactly: scripts, the bot, and the window's mouse and touches.
class InputFeed {
public:
    explicit InputFeed(engine::InputState& state) : m_State(state) {}
    ~InputFeed();
    InputFeed(const InputFeed&) = delete;
    InputFeed& operator=(const InputFeed&) = delete;

    /// Applies an event to the frame about to run.
    void Apply(const InputEvent& e);
    /// Applies the script's events of this frame.
    void ApplyScript(std::int64_t frame);

    void SetScript(std::vector<InputEvent> events) {
        m_Script = std::move(events);
        m_Next = 0;
    }
    /// Writes every applied event to this file, one JSON line each.
    bool OpenRecording(const std::string& path);
    /// Writes out and closes the recording; false when any of it could not be written
    /// (a full disk), so the caller can say the file is cut short.
    bool CloseRecording();
    void SetFrame(std::int64_t frame) { m_Frame = frame; }
    std::int64_t Frame() const { return m_Frame; }
    bool ScriptDone() const { return m_Next >= m_Script.size(); }

    void FingerDown(int finger, float x, float y);
    void FingerMove(int finger, float x, float y);
    void FingerUp(int finger, float x, float y);
    void Key(engine::KeyCode key, bool down);
    void Button(const std::string& name);
    /// Puts a finger down on the named element (down) or lifts it.
    void HoldButton(const std::string& name, bool down);

private:
    void Record(const engine::RawInputEvent& e);
    void Finger(engine::TouchPhase phase, int finger, float x, float y);

    engine::InputState& m_State;
    std::vector<InputEvent> m_Script;
    std::size_t m_Next = 0;
    std::int64_t m_Frame = 1;
    std::ofstream m_Record;
};

}  // namespace dashfall
