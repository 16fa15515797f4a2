/*
 * Ties each purpose of a rewarded video to the ad placement that serves it. Create fills the list
 * from the loaded purposes, and GetRewardedVideo searches it through the singleton at each call.
 * The entries are plain pointers that this code never frees, so the placements must outlive their
 * use here.
 */
#include "screens/RewardedVideoController.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "toolkit/Admob/AdmobController.h"

namespace dashfall {

Talbrook::Admob::AdmobRewardedVideo* RewardedVideoController::GetRewardedVideo(
    RewardedVideoWrapper::VideoType type) {
    const RewardedVideoController* controller = Instance();
    if (!controller) {
        return nullptr;
    }
    for (const RewardedVideoWrapper& entry : controller->m_RewardedVideos) {
        if (entry.Type() == type) {
            return entry.RewardedVideo();
        }
    }
    return nullptr;
}

std::vector<std::string> RewardedVideoController::PurposeNames() {
    using VideoType = RewardedVideoWrapper::VideoType;
    std::vector<std::string> names;
    // Written out by hand: a new VideoType needs an entry here as well as in the wrapper's own
    // list and in TypeName.
    for (const VideoType type : {VideoType::EXTRA_LIFE, VideoType::CURRENCY, VideoType::SHIELD}) {
        names.emplace_back(RewardedVideoWrapper::TypeName(type));
    }
    return names;
}

RewardedVideoController& RewardedVideoController::Create(
    engine::Scene& scene, const Talbrook::Admob::AdmobController& placements,
    const std::vector<Talbrook::Admob::AdmobData::Purpose>& purposes, engine::GameObject* parent) {
    engine::GameObject& object = scene.CreateObject("RewardedVideos", parent);
    auto& controller = object.AddComponent<RewardedVideoController>();
    for (const Talbrook::Admob::AdmobData::Purpose& purpose : purposes) {
        const auto type = RewardedVideoWrapper::ParseType(purpose.type);
        Talbrook::Admob::AdmobRewardedVideo* video = placements.GetRewardedVideo(purpose.alias);
        // A type name that ParseType does not know is dropped just like an alias without a
        // placement, so an entry made here never holds a null video.
        if (type && video) {
            controller.m_RewardedVideos.push_back(RewardedVideoWrapper{*type, video});
        }
    }
    return controller;
}

}  // namespace dashfall
