/*
 * Builds the bot's settings for a level, converts levels to and from their names, and draws the
 * bot's random numbers. Uniform scales one Next value and Gaussian takes two Uniform draws, so
 * each call moves the stream on by a fixed number of steps.
 */
#include "app/lib/BotSkill.h"

#include <cmath>

namespace dashfall {

BotSkill BotSkill::For(BotLevel level) {
    BotSkill s;
    s.level = level;
    switch (level) {
        case BotLevel::Expert:
            // The initial values in BotSkill are the expert ones. The other cases set only what
            // differs, so a default changed there also reaches the levels that leave that field
            // alone.
            break;
        case BotLevel::Casual:
            s.reactionSeconds = 0.25;
            s.secondsBetweenTaps = 0.6;
            s.aimSpreadPerUnit = 0.1f;
            s.lingerChance = 0.15f;
            s.lingerSeconds = 0.4;
            break;
        case BotLevel::Novice:
            s.reactionSeconds = 0.4;
            s.secondsBetweenTaps = 0.9;
            s.aimSpreadPerUnit = 0.18f;
            s.lingerChance = 0.3f;
            s.lingerSeconds = 0.7;
            s.dodgesOnlySeenBullets = true;
            break;
    }
    return s;
}

std::optional<BotLevel> BotLevelFromName(const std::string& name) {
    if (name == "novice") {
        return BotLevel::Novice;
    }
    if (name == "casual") {
        return BotLevel::Casual;
    }
    if (name == "expert") {
        return BotLevel::Expert;
    }
    return std::nullopt;
}

const char* BotLevelName(BotLevel level) {
    switch (level) {
        case BotLevel::Novice:
            return "novice";
        case BotLevel::Casual:
            return "casual";
        case BotLevel::Expert:
            break;
    }
    return "expert";
}

std::uint64_t BotRandom::Next() {
    std::uint64_t z = (m_State += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31U);
}

double BotRandom::Uniform() {
    // The top 53 bits fit a double exactly, so the largest result is 1 - 2^-53 and never 1.
    return static_cast<double>(Next() >> 11U) * 0x1.0p-53;
}

double BotRandom::Gaussian() {
    // Box-Muller; 1 - u keeps the logarithm away from zero.
    const double u = 1.0 - Uniform();
    const double v = Uniform();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * 3.14159265358979323846 * v);
}

}  // namespace dashfall
