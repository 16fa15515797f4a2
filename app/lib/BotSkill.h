#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace dashfall {

/// How well the bot plays. `Expert` is the plain bot: it reacts at once, aims true and
/// never hesitates; the other levels play like people of that skill.
enum class BotLevel { Novice, Casual, Expert };

struct BotSkill {
    BotLevel level = BotLevel::Expert;
    /// Real seconds a new enemy or bullet must have been in view before the bot reacts.
    double reactionSeconds = 0.0;
    /// Shortest real time between two taps: the tap-rate limit.
    double secondsBetweenTaps = 0.45;
    /// Aim error: standard deviation of the miss, in world units per world unit of distance.
    float aimSpreadPerUnit = 0.0f;
    /// Chance after each tap that the finger lingers, doing nothing for `lingerSeconds`.
    float lingerChance = 0.0f;
    double lingerSeconds = 0.0;
    /// Only bullets seen for the reaction time are dodged; others go unnoticed.
    bool dodgesOnlySeenBullets = false;

    static BotSkill For(BotLevel level);
};

/// "novice", "casual" or "expert"; nothing for any other text.
std::optional<BotLevel> BotLevelFromName(const std::string& name);
const char* BotLevelName(BotLevel level);

/// The bot's own random stream (SplitMix64), apart from the game's, so a bot level's
/// hesitations never shift the game's draws.
class BotRandom {
public:
    explicit BotRandom(std::uint64_t seed) : m_State(seed ^ 0x9E3779B97F4A7C15ULL) {}
    std::uint64_t Next();
    /// Uniform in [0, 1).
    double Uniform();
    /// Normally distributed with mean 0 and deviation 1.
    double Gaussian();

private:
    std::uint64_t m_State;
};

}  // namespace dashfall
