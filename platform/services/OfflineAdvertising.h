#pragma once

#include "platform/services/Advertising.h"
#include "platform/services/OfflineRewardedVideo.h"

#include <string>

namespace engine {

/// An advertising SDK with no network: videos never load unless a test says so
/// through the shared video's Simulate operations.
class OfflineAdvertising : public Advertising {
public:
    void Initialize(const std::string& appId) override;
    RewardedVideoAd& SharedRewardedVideo() override { return m_Video; }
    OfflineRewardedVideo& Video() { return m_Video; }

    int initializeCount = 0;
    std::string appId;

private:
    OfflineRewardedVideo m_Video;
};

}  // namespace engine
