#pragma once

#include "toolkit/Admob/TestDeviceNamexID.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Talbrook::Admob {

/// The devices that receive test ads when requests name test devices, loaded on first
/// use from the resource store under "AdmobTestDevices".
class AdmobTestDevices {
public:
    static constexpr const char* kResourceName = "AdmobTestDevices";

    std::vector<TestDeviceNamexID> m_TestDevices;

    /// The m_DeviceID of every entry, in list order. Made on first use and kept: later
    /// calls return the same list. Empty when the asset is missing.
    static const std::vector<std::string>& TestDevices();
    /// The asset, loading it when it is not held yet; null when the store has none.
    static const AdmobTestDevices* Instance();

    /// Tests: forget the loaded asset and the id list.
    static void ResetStatics() {
        m_Instance.reset();
        m_TestDevicesID.reset();
    }

private:
    static inline std::shared_ptr<const AdmobTestDevices> m_Instance;
    static inline std::optional<std::vector<std::string>> m_TestDevicesID;
};

}  // namespace Talbrook::Admob
