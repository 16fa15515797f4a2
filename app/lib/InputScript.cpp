/*
 * Reads scripted input, one JSON object per line, into events sorted by frame, and feeds them to
 * the engine's input state frame by frame. Direct calls such as FingerDown, Key and Button build
 * the same events and share Apply with the script. Recording runs the other way: an observer on
 * the input state turns each raw event into a line the parser can read again. OpenRecording
 * installs that observer, and CloseRecording or the destructor takes it off.
 */
#include "app/lib/InputScript.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <utility>

namespace dashfall {
namespace {

using nlohmann::json;

// Searched in both directions, by KeyFromName and KeyName, and the first match wins, so each name
// and each code should stand here once. A key without a row can be neither scripted nor recorded.
// The size must match the number of rows: too small does not compile, and too large leaves null
// names for KeyFromName to compare with.
constexpr std::array<std::pair<const char*, engine::KeyCode>, 17> kKeyNames{{
    {"space", engine::KeyCode::Space},
    {"escape", engine::KeyCode::Escape},
    {"return", engine::KeyCode::Return},
    {"backspace", engine::KeyCode::Backspace},
    {"left", engine::KeyCode::LeftArrow},
    {"right", engine::KeyCode::RightArrow},
    {"up", engine::KeyCode::UpArrow},
    {"down", engine::KeyCode::DownArrow},
    {"a", engine::KeyCode::A},
    {"d", engine::KeyCode::D},
    {"s", engine::KeyCode::S},
    {"w", engine::KeyCode::W},
    {"p", engine::KeyCode::P},
    {"r", engine::KeyCode::R},
    {"f3", engine::KeyCode::F3},
    {"f11", engine::KeyCode::F11},
    {"f12", engine::KeyCode::F12},
}};

// The script format knows three phases, so any other phase is written as "moved".
const char* PhaseName(engine::TouchPhase p) {
    switch (p) {
        case engine::TouchPhase::Began:
            return "began";
        case engine::TouchPhase::Moved:
            return "moved";
        case engine::TouchPhase::Ended:
            return "ended";
        default:
            return "moved";
    }
}

// At most this much of a bad line is quoted back: a line may be megabytes long.
constexpr std::size_t kMostQuoted = 32;

// Shows up to 32 bytes from `from` on: for a line of 100 bytes and a start of 20, bytes 20 to 51
// and then dots. Nothing marks a cut at the front. Bytes from 0x80 up are escaped too, because a
// cut at a fixed count may split a UTF-8 character. A start past the end gives an empty pair of
// quotes.
std::string Excerpt(const std::string& text, std::size_t from = 0) {
    std::string out;
    const std::size_t end = std::min(text.size(), from + kMostQuoted);
    for (std::size_t i = std::min(from, text.size()); i < end; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F || c >= 0x80) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (end < text.size()) {
        out += "...";
    }
    return "'" + out + "'";
}

// Screen pixels far outside any screen; beyond these a coordinate is a typing slip.
constexpr double kMostCoordinate = 1e6;

}  // namespace

engine::KeyCode KeyFromName(const std::string& name) {
    for (const auto& [n, k] : kKeyNames) {
        if (name == n) {
            return k;
        }
    }
    return engine::KeyCode::None;
}

// "none" has no row in kKeyNames, so it cannot be read back; Record relies on it to recognise a
// key it must leave out.
std::string KeyName(engine::KeyCode key) {
    for (const auto& [n, k] : kKeyNames) {
        if (k == key) {
            return n;
        }
    }
    return "none";
}

// The first bad line throws with the file name and line number in front, so a script is taken
// whole or not at all. An object counts as a finger, key or button event by the first of these
// fields it has, in that order, and fields that the kind does not use are ignored.
std::vector<InputEvent> ParseInputScript(const std::string& fileName, const std::string& text) {
    std::vector<InputEvent> events;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // Blank lines are skipped but still counted, so the numbers in messages match an editor's.
        // The \r covers files with Windows line ends, where getline leaves it on the line.
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        const std::string where = fileName + ":" + std::to_string(lineNo) + ": ";
        json j;
        try {
            j = json::parse(line);
        } catch (const json::parse_error& e) {
            // The library's message quotes what it read, which may be the whole line.
            const std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
            // e.byte counts from 1, so `at` is the offset from 0. An error at byte 21 gives `at`
            // 20 and is reported as column 21, and the excerpt starts 8 bytes earlier, at 12, to
            // show what led up to it.
            throw InputScriptError(where + "not valid JSON at column " + std::to_string(at + 1) +
                                   " near " + Excerpt(line, at > 8 ? at - 8 : 0));
        } catch (const json::exception&) {
            // Only a number too big for a double gets here.
            throw InputScriptError(where + "a number out of range in " + Excerpt(line));
        }
        if (!j.is_object()) {
            throw InputScriptError(where + "expected a JSON object");
        }
        // The reference points into j, so it is good only until this line of the script is done.
        auto field = [&](const char* name) -> const json& {
            auto it = j.find(name);
            if (it == j.end()) {
                throw InputScriptError(where + "missing field \"" + name + "\"");
            }
            return *it;
        };
        auto number = [&](const char* name) -> double {
            const json& v = field(name);
            if (!v.is_number()) {
                throw InputScriptError(where + "field \"" + name + "\" must be a number");
            }
            const double d = v.get<double>();
            // The limit also keeps the later narrowing to float in range.
            if (!(std::fabs(d) <= kMostCoordinate)) {
                throw InputScriptError(where + "field \"" + name +
                                       "\" must be a number from -1000000 to 1000000");
            }
            return d;
        };
        InputEvent e;
        const json& frame = field("frame");
        // 5.0 is a floating-point number to the JSON library and is refused. An unsigned value
        // past the signed range, such as 9223372036854775808, turns negative in the conversion and
        // fails the same test.
        if (!frame.is_number_integer() || frame.get<std::int64_t>() < 0) {
            throw InputScriptError(where + "field \"frame\" must be a whole number >= 0");
        }
        e.frame = frame.get<std::int64_t>();
        if (j.contains("finger")) {
            e.kind = InputEvent::Kind::Finger;
            const json& f = field("finger");
            // Each finger held is looked up for every report; a touch screen has a few.
            if (!f.is_number_integer() || f.get<std::int64_t>() < 0 ||
                f.get<std::int64_t>() >= engine::InputState::kMaxFingers) {
                throw InputScriptError(where +
                                       "field \"finger\" must be a whole number from 0 to " +
                                       std::to_string(engine::InputState::kMaxFingers - 1));
            }
            e.finger = f.get<int>();
            const json& phase = field("phase");
            // A phase that is not a string becomes empty and so ends in the same error as an
            // unknown word.
            const std::string p = phase.is_string() ? phase.get<std::string>() : "";
            if (p == "began") {
                e.phase = engine::TouchPhase::Began;
            } else if (p == "moved") {
                e.phase = engine::TouchPhase::Moved;
            } else if (p == "ended") {
                e.phase = engine::TouchPhase::Ended;
            } else {
                throw InputScriptError(where +
                                       "field \"phase\" must be \"began\", \"moved\" or \"ended\"");
            }
            // All three phases need a position, "ended" included, because Apply hands it to
            // FingerUp and the pointer as well.
            e.x = static_cast<float>(number("x"));
            e.y = static_cast<float>(number("y"));
        } else if (j.contains("key")) {
            e.kind = InputEvent::Kind::Key;
            const json& k = field("key");
            e.key = k.is_string() ? k.get<std::string>() : "";
            // Checked while reading, so a misspelt key stops the script at its line instead of
            // reaching Apply as KeyCode::None.
            if (KeyFromName(e.key) == engine::KeyCode::None) {
                throw InputScriptError(where + "unknown key " + Excerpt(e.key));
            }
            const json& d = field("down");
            if (!d.is_boolean()) {
                throw InputScriptError(where + "field \"down\" must be true or false");
            }
            e.down = d.get<bool>();
        } else if (j.contains("button")) {
            e.kind = InputEvent::Kind::Button;
            const json& b = field("button");
            if (!b.is_string() || b.get<std::string>().empty()) {
                throw InputScriptError(where + "field \"button\" must be a button name");
            }
            e.button = b.get<std::string>();
            // Without a phase the event is a single press. With one it becomes a hold, which takes
            // a "began" line and later an "ended" line; "moved" is refused, as a button has no
            // position.
            if (j.contains("phase")) {
                const json& phase = j["phase"];
                const std::string p = phase.is_string() ? phase.get<std::string>() : "";
                if (p != "began" && p != "ended") {
                    throw InputScriptError(
                        where + "field \"phase\" of a button must be \"began\" or \"ended\"");
                }
                e.kind = InputEvent::Kind::ButtonHold;
                e.down = p == "began";
            }
        } else {
            throw InputScriptError(where + "expected a \"finger\", \"key\" or \"button\" event");
        }
        events.push_back(std::move(e));
    }
    // ApplyScript walks the list once and needs it in frame order, though the file need not be.
    // The sort must be stable: events of the same frame keep their order in the file, so a "began"
    // and an "ended" on one frame are not swapped.
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return events;
}

// Has to write the same field names and words that ParseInputScript accepts, or a recording could
// not be played again; a new kind of event needs a branch in both.
std::string FormatInputEvent(const InputEvent& e) {
    json j;
    j["frame"] = e.frame;
    switch (e.kind) {
        case InputEvent::Kind::Finger:
            j["finger"] = e.finger;
            j["phase"] = PhaseName(e.phase);
            j["x"] = e.x;
            j["y"] = e.y;
            break;
        case InputEvent::Kind::Key:
            j["key"] = e.key;
            j["down"] = e.down;
            break;
        case InputEvent::Kind::Button:
            j["button"] = e.button;
            break;
        case InputEvent::Kind::ButtonHold:
            j["button"] = e.button;
            j["phase"] = e.down ? "began" : "ended";
            break;
    }
    // The indent of -1 keeps the object on one line, as the line-by-line reader requires. Invalid
    // UTF-8 in a button name is replaced, where the default handler would throw in the middle of a
    // recording.
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

void InputFeed::Apply(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::Finger:
            if (e.phase == engine::TouchPhase::Began) {
                m_State.FingerDown(e.finger, {e.x, e.y});
            } else if (e.phase == engine::TouchPhase::Ended) {
                m_State.FingerUp(e.finger, {e.x, e.y});
            } else {
                m_State.FingerMove(e.finger, {e.x, e.y});
            }
            // The pointer follows whichever finger reported last, also when several are down.
            m_State.SetPointer({e.x, e.y});
            break;
        case InputEvent::Kind::Key:
            m_State.SetKey(KeyFromName(e.key), e.down);
            break;
        case InputEvent::Kind::Button:
            m_State.PressButton(e.button);
            break;
        case InputEvent::Kind::ButtonHold:
            m_State.HoldButton(e.button, e.down);
            break;
    }
}

void InputFeed::Record(const engine::RawInputEvent& raw) {
    if (!m_Record.is_open() || raw.key == engine::KeyCode::F12 || raw.key == engine::KeyCode::F11 ||
        raw.key == engine::KeyCode::F3) {
        return;  // window keys change nothing in the game
    }
    InputEvent e;
    // ApplyScript compares this number with the frame it is given, so m_Frame must already hold
    // the frame under way when the event arrives, or the replay comes out shifted.
    e.frame = m_Frame;
    switch (raw.kind) {
        case engine::RawInputEvent::Kind::FingerDown:
        case engine::RawInputEvent::Kind::FingerMove:
        case engine::RawInputEvent::Kind::FingerUp:
            e.kind = InputEvent::Kind::Finger;
            e.finger = raw.fingerId;
            e.phase =
                raw.kind == engine::RawInputEvent::Kind::FingerDown ? engine::TouchPhase::Began
                : raw.kind == engine::RawInputEvent::Kind::FingerUp ? engine::TouchPhase::Ended
                                                                    : engine::TouchPhase::Moved;
            e.x = raw.position.x;
            e.y = raw.position.y;
            break;
        case engine::RawInputEvent::Kind::Key:
            e.kind = InputEvent::Kind::Key;
            e.key = KeyName(raw.key);
            e.down = raw.down;
            // Written out as "none", the line would make ParseInputScript refuse the whole
            // recording, so a key without a name is dropped.
            if (e.key == "none") {
                return;
            }
            break;
        case engine::RawInputEvent::Kind::Button:
            e.kind = InputEvent::Kind::Button;
            e.button = raw.button;
            break;
        case engine::RawInputEvent::Kind::ButtonHold:
            e.kind = InputEvent::Kind::ButtonHold;
            e.button = raw.button;
            e.down = raw.down;
            break;
    }
    m_Record << FormatInputEvent(e) << '\n';
}

// m_Next only moves forward, and an event whose frame has passed is stepped over, not applied
// late: a call for frame 8 followed by one for frame 10 loses the events of frame 9. The caller
// has to go through the frames one by one in rising order.
void InputFeed::ApplyScript(std::int64_t frame) {
    while (m_Next < m_Script.size() && m_Script[m_Next].frame <= frame) {
        if (m_Script[m_Next].frame == frame) {
            Apply(m_Script[m_Next]);
        }
        ++m_Next;
    }
}

// Empties an existing file. The observer goes in only once the file is open, and it captures
// `this`, so the feed must stay at its address for as long as the observer is installed.
bool InputFeed::OpenRecording(const std::string& path) {
    m_Record.open(path, std::ios::trunc);
    if (m_Record.is_open()) {
        m_State.observer = [this](const engine::RawInputEvent& e) { Record(e); };
    }
    return m_Record.is_open();
}

// With no recording open there is nothing to lose, so that counts as success. Otherwise the
// observer goes first, so that no event is written to a stream being closed.
bool InputFeed::CloseRecording() {
    if (!m_Record.is_open()) {
        return true;
    }
    m_State.observer = nullptr;
    m_Record.flush();
    // Buffered lines may fail to reach the disk only at the flush or the close, for example when
    // it is full, so the stream is checked after each of them.
    bool ok = m_Record.good();
    m_Record.close();
    ok = ok && !m_Record.fail();
    return ok;
}

InputFeed::~InputFeed() {
    // The observer would otherwise call into a destroyed feed if the input state is used
    // afterwards. A recording still open is closed by its stream without any report of a write
    // error, so call CloseRecording first when the result matters.
    m_State.observer = nullptr;
}

// The event's frame is left at its default, since Apply takes effect at once and never reads it.
void InputFeed::Finger(engine::TouchPhase phase, int finger, float x, float y) {
    InputEvent e;
    e.kind = InputEvent::Kind::Finger;
    e.finger = finger;
    e.phase = phase;
    e.x = x;
    e.y = y;
    Apply(e);
}

void InputFeed::FingerDown(int finger, float x, float y) {
    Finger(engine::TouchPhase::Began, finger, x, y);
}
void InputFeed::FingerMove(int finger, float x, float y) {
    Finger(engine::TouchPhase::Moved, finger, x, y);
}
void InputFeed::FingerUp(int finger, float x, float y) {
    Finger(engine::TouchPhase::Ended, finger, x, y);
}

// The key travels as its name and is looked up again in Apply, so only keys with a row in
// kKeyNames arrive; any other turns into KeyCode::None on the way.
void InputFeed::Key(engine::KeyCode key, bool down) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.key = KeyName(key);
    e.down = down;
    Apply(e);
}

void InputFeed::Button(const std::string& name) {
    InputEvent e;
    e.kind = InputEvent::Kind::Button;
    e.button = name;
    Apply(e);
}

void InputFeed::HoldButton(const std::string& name, bool down) {
    InputEvent e;
    e.kind = InputEvent::Kind::ButtonHold;
    e.button = name;
    e.down = down;
    Apply(e);
}

}  // namespace dashfall
