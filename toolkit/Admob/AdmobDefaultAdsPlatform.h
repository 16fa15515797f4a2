#pragma once

#include <string>

namespace Talbrook::Admob {

/// The SDK's default (test) ad unit ids of one platform. Rewarded videos only read
/// m_RewardedVideo; the game shows no banners, interstitials or native ads.
struct AdmobDefaultAdsPlatform {
    std::string m_Banner;
    std::string m_Interstitial;
    std::string m_InterstitialVideo;
    std::string m_RewardedVideo;
    std::string m_NativeAdvanced;
    std::string m_NativeAdvancedVideo;
};

}  // namespace Talbrook::Admob
