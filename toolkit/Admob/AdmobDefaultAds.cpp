/*
 * Serves the default ad units from the resource store through one cached asset. A failed load
 * isn't cached: m_Instance stays null, so the next call asks the store again.
 */
#include "toolkit/Admob/AdmobDefaultAds.h"

#include "toolkit/Admob/AdmobResources.h"
#include "toolkit/DebugLog.h"

namespace Talbrook::Admob {

const AdmobDefaultAds* AdmobDefaultAds::Instance() {
    if (!m_Instance) {
        m_Instance = AdmobResources::Load<AdmobDefaultAds>(kResourceName);
    }
    return m_Instance.get();
}

std::string AdmobDefaultAds::RewardedVideo() {
    const AdmobDefaultAds* ads = Instance();
    if (!ads) {
        DebugLog::LogError("AdmobDefaultAds: no asset of that name in the resources");
        return {};
    }
    return ads->m_AndroidAds.m_RewardedVideo;
}

}  // namespace Talbrook::Admob
