#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

/// How the local advertising stand-in behaves (`--ads MODE`).
enum class AdMode {
    Ready,  ///< loads at once; a shown video rewards after its length
    Slow,   ///< loads after a few seconds, sometimes fails
    Fail,   ///< every load fails
    None,   ///< a load never completes
    Flaky,  ///< misbehaves at random like real SDKs do
};

/// "ready", "slow", "fail", "none", "flaky".
const char* AdModeName(AdMode mode);
std::optional<AdMode> ParseAdMode(std::string_view name);

/// Load latency and failure chance of one mode.
struct AdModeTiming {
    /// Seconds of real time from a load request to its result, drawn in [min, max].
    double loadSecondsMin = 0.0;
    double loadSecondsMax = 0.0;
    /// Chance that a load fails, 0 to 1 (the fail mode always fails).
    double failChance = 0.0;
};

/// A bad ads data file: the message names the file and the field.
class AdsConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The tuning of the advertising stand-in, from data/ads.json.
struct AdsConfig {
    /// Length of a stand-in video, in seconds of real time.
    double videoSeconds = 5.0;
    AdModeTiming ready{0.0, 0.0, 0.0};
    AdModeTiming slow{2.0, 4.0, 0.25};
    AdModeTiming fail{1.0, 1.0, 1.0};
    AdModeTiming flaky{0.2, 6.0, 0.3};
    /// Chances per shown video in the flaky mode; what is left over behaves well.
    double flakyRewardTwice = 0.15;
    double flakyRewardAfterClose = 0.15;
    double flakyRewardNever = 0.15;
    double flakyRewardOtherThread = 0.15;

    const AdModeTiming& Timing(AdMode mode) const;

    /// Reads the JSON text; `fileName` only names the file in messages. Every field
    /// must be there; unknown fields are refused too, so a typo cannot pass unseen.
    static AdsConfig Parse(const std::string& jsonText, const std::string& fileName);
    /// Reads a file. Throws AdsConfigError.
    static AdsConfig Load(const std::string& path);
};

}  // namespace engine
