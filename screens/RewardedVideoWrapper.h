#pragma once

#include <optional>
#include <string_view>

namespace Talbrook::Admob {
class AdmobRewardedVideo;
}

namespace dashfall {

/// One purpose of a rewarded video and the placement that serves it (scene).
struct RewardedVideoWrapper {
    enum class VideoType {
        EXTRA_LIFE = 0,  ///< a continue after death
        CURRENCY = 1,    ///< doubling the Data earned in a run
        SHIELD = 2,      ///< a one-hit shield for the next run
    };

    VideoType m_Type = VideoType::EXTRA_LIFE;
    Talbrook::Admob::AdmobRewardedVideo* m_RewardedVideo = nullptr;

    VideoType Type() const { return m_Type; }
    Talbrook::Admob::AdmobRewardedVideo* RewardedVideo() const { return m_RewardedVideo; }

    /// "EXTRA_LIFE", "CURRENCY", "SHIELD": the names the data files use.
    static std::string_view TypeName(VideoType type);
    static std::optional<VideoType> ParseType(std::string_view name);
};

}  // namespace dashfall
