/*
 * Loads the test-device asset and flattens it into the id list that ad requests use.
 */
#include "toolkit/Admob/AdmobTestDevices.h"

#include "toolkit/Admob/AdmobResources.h"

namespace Talbrook::Admob {

const AdmobTestDevices* AdmobTestDevices::Instance() {
    if (!m_Instance) {
        m_Instance = AdmobResources::Load<AdmobTestDevices>(kResourceName);
    }
    return m_Instance.get();
}

const std::vector<std::string>& AdmobTestDevices::TestDevices() {
    // The optional tells "not built yet" from "built but empty". A missing asset is kept as an
    // empty list, so the asset must be in the store before the first call.
    if (!m_TestDevicesID) {
        std::vector<std::string> ids;
        if (const AdmobTestDevices* devices = Instance()) {
            ids.reserve(devices->m_TestDevices.size());
            for (const TestDeviceNamexID& device : devices->m_TestDevices) {
                ids.push_back(device.m_DeviceID);
            }
        }
        m_TestDevicesID = std::move(ids);
    }
    return *m_TestDevicesID;
}

}  // namespace Talbrook::Admob
