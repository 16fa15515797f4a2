#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace dashfall {

class InputFeed;

/// What one run of a career ended with.
struct CareerRun {
    /// 1 for the career's first run.
    int run = 0;
    /// 1-based wave reached (the last wave when every wave was beaten).
    int wave = 0;
    /// Data earned in the run, before any doubling.
    std::int32_t data = 0;
    /// Upgrade levels owned when the run started, all five summed (0 to 50).
    int levels = 0;
    bool won = false;
    /// The run beat Kracko, Oracle, the Twin Eagle.
    std::array<bool, 3> bosses{};
};

/// The bot between runs, like a player building a career: in the menu it buys the
/// cheapest next upgrade level while the balance pays for one, starts from the furthest
/// open checkpoint it has already played past when the balance pays for it and still
/// covers the cheapest next level, plays, and leaves the final screen for the upgrade
/// screen. Off, it leaves the menu alone.
class BotCareer {
public:
    explicit BotCareer(bool enabled = false) : m_Enabled(enabled) {}

    bool Enabled() const { return m_Enabled; }
    /// Watches the scene every frame: notes each run's start and end.
    void Observe();
    /// In the menu: feeds the next step of shopping or starting. True when the menu is
    /// the bot's business this frame (it may also be waiting).
    bool Think(InputFeed& feed);
    /// The final screen's exit the bot takes.
    const char* FinalExit() const { return m_Enabled ? "UpgradesButton" : "PlayAgainButton"; }

    const std::vector<CareerRun>& Runs() const { return m_Runs; }
    /// "career run 3 wave 7 data 412 levels 4 won 0 bosses 0 0 0".
    static std::string Line(const CareerRun& run);

private:
    bool Shop(InputFeed& feed);
    bool ChooseCheckpoint(InputFeed& feed);
    bool Ready() const;
    void Tap(InputFeed& feed, const std::string& name);

    bool m_Enabled = false;
    std::vector<CareerRun> m_Runs;
    bool m_InRun = false;
    bool m_RunRecorded = false;
    int m_LevelsAtStart = 0;
    int m_BestWave = 0;
    bool m_Shopped = false;
    std::int64_t m_NextAction = 0;
    // A hold under way on a buy or unlock button.
    std::string m_Holding;
    std::string m_HoldKey;
    int m_HoldLevel = 0;
    int m_HoldFrames = 0;
    /// Slots whose hold bought nothing in this visit of the menu.
    std::vector<std::string> m_Refused;
};

}  // namespace dashfall
