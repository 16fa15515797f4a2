/*
 * Starts the ad SDK once per process and publishes the scene's test flags through statics that
 * placements read when requesting.
 */
#include "toolkit/Admob/AdmobInitializer.h"

#include "platform/services/Services.h"

namespace Talbrook::Admob {

void AdmobInitializer::Start() {
    if (m_IsInitialized) {
        return;
    }
    engine::Services::Ads().Initialize(m_AppID.Android());
    m_IsInitialized = true;
    m_UseTestAdsStatic = m_UseTestAds;
    m_UseTestDevicesStatic = m_UseTestDevices;
}

}  // namespace Talbrook::Admob
