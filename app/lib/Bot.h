#pragma once

#include "platform/math/Vector2.h"

#include <cstdint>
#include <string>

namespace dashfall {

class InputFeed;

/// Plays the game through the same touch input a person uses (finger 0 only, plus the
/// named buttons a tap would press): it dashes at enemies when its dash is ready, steers
/// away from bullets in flight, and answers the end-of-run screens like a keen player.
class Bot {
public:
    /// Looks at the scene and feeds this frame's input.
    void Think(InputFeed& feed);
    /// One line about the session, printed at the end of headless runs.
    std::string Summary() const;

private:
    bool AnswerScreens(InputFeed& feed);
    void Play(InputFeed& feed);
    void Lift(InputFeed& feed);
    bool PressIfShown(InputFeed& feed, const char* buttonName);

    bool m_Down = false;
    engine::Vector2 m_Finger;
    std::int64_t m_LastPress = -1000;
    int m_Dashes = 0;
    int m_Runs = 0;
    bool m_WasDead = false;
    float m_BestWave = 0.0f;
    bool m_Doubled = false;
    double m_LastDash = -1.0;
    double m_VideoStarted = -100.0;
    double m_FinalSeen = -1.0;
};

}  // namespace dashfall
