#pragma once

#include <string>

namespace dashfall {

class InputFeed;

/// Plays the game through the same touch input a person uses (finger 0 only).
class Bot {
public:
    /// Looks at the scene and feeds this frame's touches.
    void Think(InputFeed& feed);
    /// One line about the session, printed at the end of headless runs.
    std::string Summary() const;

private:
    bool m_Down = false;
};

}  // namespace dashfall
