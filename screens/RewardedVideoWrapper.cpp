/*
 * Converts video purposes to and from their names in the data; ParseType searches with TypeName,
 * so each spelling stands in one place.
 */
#include "screens/RewardedVideoWrapper.h"

#include <array>

namespace dashfall {
namespace {

// ParseType finds only what is listed here.
constexpr std::array<RewardedVideoWrapper::VideoType, 3> kTypes = {
    RewardedVideoWrapper::VideoType::EXTRA_LIFE,
    RewardedVideoWrapper::VideoType::CURRENCY,
    RewardedVideoWrapper::VideoType::SHIELD,
};

}  // namespace

std::string_view RewardedVideoWrapper::TypeName(VideoType type) {
    switch (type) {
        case VideoType::EXTRA_LIFE:
            return "EXTRA_LIFE";
        case VideoType::CURRENCY:
            return "CURRENCY";
        case VideoType::SHIELD:
            return "SHIELD";
    }
    // Reached only by a value that is no enumerator, such as a cast integer.
    return {};
}

std::optional<RewardedVideoWrapper::VideoType> RewardedVideoWrapper::ParseType(
    std::string_view name) {
    // The match is exact: "SHIELD" parses, "shield" gives nullopt.
    for (const VideoType type : kTypes) {
        if (TypeName(type) == name) {
            return type;
        }
    }
    return std::nullopt;
}

}  // namespace dashfall
