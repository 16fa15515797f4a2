#pragma once

#include <string>

namespace Talbrook::Admob {

/// One value per mobile platform (an application id, an ad unit id). This game only
/// ever reads the Android value; the other is kept so the data stays complete.
struct AdmobPlatform {
    std::string m_Android;
    std::string m_iOS;

    const std::string& Android() const { return m_Android; }
    const std::string& iOS() const { return m_iOS; }
};

}  // namespace Talbrook::Admob
