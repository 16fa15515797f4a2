#pragma once

#include "toolkit/Admob/AdmobDefaultAdsPlatform.h"

#include <memory>
#include <string>

namespace Talbrook::Admob {

/// The game's one asset of default (test) ad units, loaded on first use from the
/// resource store under "AdmobDefaultAds".
class AdmobDefaultAds {
public:
    static constexpr const char* kResourceName = "AdmobDefaultAds";

    AdmobDefaultAdsPlatform m_AndroidAds;
    AdmobDefaultAdsPlatform m_iOSAds;

    /// The default rewarded-video unit (Android); empty, with an error logged, when the
    /// asset is missing.
    static std::string RewardedVideo();
    /// The asset, loading it when it is not held yet; null when the store has none.
    static const AdmobDefaultAds* Instance();

    /// Tests: forget the loaded asset.
    static void ResetStatics() { m_Instance.reset(); }

private:
    static inline std::shared_ptr<const AdmobDefaultAds> m_Instance;
};

}  // namespace Talbrook::Admob
