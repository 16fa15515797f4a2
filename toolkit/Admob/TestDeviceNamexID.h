#pragma once

#include <string>

namespace Talbrook::Admob {

/// A registered test device: a readable label and the id the SDK knows it by.
struct TestDeviceNamexID {
    std::string m_Alias;
    std::string m_DeviceID;

    const std::string& Alias() const { return m_Alias; }
    const std::string& DeviceID() const { return m_DeviceID; }
};

}  // namespace Talbrook::Admob
