#pragma once

#include "toolkit/Singleton.h"

#include <string>
#include <vector>

namespace Talbrook::Admob {

class AdmobRewardedVideo;

/// The scene's list of rewarded-video placements and the lookups over it, in list
/// order. Reached through Instance().
class AdmobController : public Singleton<AdmobController> {
public:
    /// The placements (scene); null entries are skipped.
    std::vector<AdmobRewardedVideo*> m_RewardedVideos;

    /// The first placement that is ready, or null.
    AdmobRewardedVideo* GetRewardedVideo() const;
    /// The first placement of that alias (exact comparison), ready or not, or null.
    AdmobRewardedVideo* GetRewardedVideo(const std::string& alias) const;
    /// For each alias in order, the first ready placement of that alias; null if none.
    AdmobRewardedVideo* GetRewardedVideo(const std::vector<std::string>& aliases) const;
};

}  // namespace Talbrook::Admob
