#pragma once

#include "screens/RewardedVideoWrapper.h"
#include "toolkit/AdmobData.h"
#include "toolkit/Singleton.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace Talbrook::Admob {
class AdmobController;
}

namespace dashfall {

/// Which rewarded-video placement serves each purpose of the game. Reached through
/// Instance(); the run interface and the shield button find their videos here.
class RewardedVideoController : public Talbrook::Singleton<RewardedVideoController> {
public:
    /// The purposes and their placements (scene), searched in order.
    std::vector<RewardedVideoWrapper> m_RewardedVideos;

    /// The placement of the first entry of that purpose; null when there is none (or no
    /// controller), which callers treat as a video that is not ready.
    static Talbrook::Admob::AdmobRewardedVideo* GetRewardedVideo(
        RewardedVideoWrapper::VideoType type);

    /// The purpose names the data may use, for AdmobData::Load.
    static std::vector<std::string> PurposeNames();

    /// Makes "RewardedVideos" under parent with the entries of the data's purposes, each
    /// pointing at the controller's placement of that alias (skipped when it has none).
    static RewardedVideoController& Create(
        engine::Scene& scene, const Talbrook::Admob::AdmobController& placements,
        const std::vector<Talbrook::Admob::AdmobData::Purpose>& purposes,
        engine::GameObject* parent = nullptr);
};

}  // namespace dashfall
