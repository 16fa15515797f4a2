#pragma once

#include "platform/scene/Component.h"
#include "toolkit/Admob/AdmobPlatform.h"

namespace Talbrook::Admob {

/// Initialises the advertising SDK once per process, on its first frame. The first
/// initializer of the process wins: one in a later scene changes nothing, test flags
/// included.
class AdmobInitializer : public engine::Component {
public:
    /// The application id handed to the SDK (scene).
    AdmobPlatform m_AppID;
    /// Every placement loads the default (test) unit instead of its own (scene).
    bool m_UseTestAds = false;
    /// Every request names the registered test devices (scene).
    bool m_UseTestDevices = false;

    static bool IsInitialized() { return m_IsInitialized; }
    static bool UseTestAds() { return m_UseTestAdsStatic; }
    static bool UseTestDevices() { return m_UseTestDevicesStatic; }

    void Start() override;

    /// Tests: as before the first initializer of the process.
    static void ResetStatics() {
        m_IsInitialized = false;
        m_UseTestAdsStatic = false;
        m_UseTestDevicesStatic = false;
    }

private:
    static inline bool m_IsInitialized = false;
    static inline bool m_UseTestAdsStatic = false;
    static inline bool m_UseTestDevicesStatic = false;
};

}  // namespace Talbrook::Admob
