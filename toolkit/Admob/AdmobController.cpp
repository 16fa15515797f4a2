/*
 * Looks up placements in m_RewardedVideos by a linear scan in list order, skipping null entries.
 * The overloads differ in what they demand of a placement: readiness, an alias, or both.
 */
#include "toolkit/Admob/AdmobController.h"

#include "toolkit/Admob/AdmobRewardedVideo.h"

namespace Talbrook::Admob {

AdmobRewardedVideo* AdmobController::GetRewardedVideo() const {
    for (AdmobRewardedVideo* video : m_RewardedVideos) {
        if (video && video->IsReady()) {
            return video;
        }
    }
    return nullptr;
}

AdmobRewardedVideo* AdmobController::GetRewardedVideo(const std::string& alias) const {
    for (AdmobRewardedVideo* video : m_RewardedVideos) {
        if (video && video->Alias() == alias) {
            return video;
        }
    }
    return nullptr;
}

AdmobRewardedVideo* AdmobController::GetRewardedVideo(
    const std::vector<std::string>& aliases) const {
    // Alias order outranks list order: with {"b", "a"} and both ready, b wins even if a stands
    // first in the list.
    for (const std::string& alias : aliases) {
        for (AdmobRewardedVideo* video : m_RewardedVideos) {
            if (video && video->Alias() == alias && video->IsReady()) {
                return video;
            }
        }
    }
    return nullptr;
}

}  // namespace Talbrook::Admob
