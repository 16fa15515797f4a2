#pragma once

#include <cstdint>
#include <unordered_map>

namespace dashfall {

/// What the bot has had in view, and since when. An object out of view for one look is
/// forgotten, so a pooled object that comes back is new again.
class BotSight {
public:
    /// Starts a look over the scene at this (real) time.
    void BeginLook(double now);
    /// The object is in view; returns how many seconds it has been in view.
    double See(const void* object);
    /// Ends the look: whatever was not seen in it is forgotten.
    void EndLook();
    std::size_t Remembered() const { return m_Since.size(); }

private:
    struct Sighting {
        double since = 0.0;
        std::uint64_t look = 0;
    };
    std::unordered_map<const void*, Sighting> m_Since;
    std::uint64_t m_Look = 0;
    double m_Now = 0.0;
};

}  // namespace dashfall
