#pragma once

#include "platform/desktop/AdsConfig.h"
#include "platform/desktop/LocalRewardedVideo.h"
#include "platform/services/Advertising.h"

#include <cstdint>
#include <string>

namespace engine {

/// The advertising SDK of the desktop build: no network, one shared rewarded video
/// that behaves as the chosen mode says (see LocalRewardedVideo). The client draws a
/// full-screen stand-in while IsShowing(), with RemainingVideoSeconds() on it.
class LocalAdvertising : public Advertising {
public:
    LocalAdvertising(AdMode mode, AdsConfig config, std::uint64_t seed);

    void Initialize(const std::string& appId) override;
    RewardedVideoAd& SharedRewardedVideo() override { return m_Video; }
    void Pump(double realTimeSeconds) override { m_Video.Pump(realTimeSeconds); }

    bool IsShowing() const { return m_Video.IsShowing(); }
    double RemainingVideoSeconds() const { return m_Video.RemainingVideoSeconds(); }
    /// The viewer closes the stand-in video early (no reward).
    void CloseVideo() { m_Video.CloseVideo(); }

    AdMode Mode() const { return m_Video.Mode(); }
    LocalRewardedVideo& Video() { return m_Video; }
    int InitializeCount() const { return m_InitializeCount; }
    const std::string& AppId() const { return m_AppId; }

private:
    LocalRewardedVideo m_Video;
    std::string m_AppId;
    int m_InitializeCount = 0;
};

}  // namespace engine
