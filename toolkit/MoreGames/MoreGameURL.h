#pragma once

#include <string>

namespace Talbrook::MoreGames {

/// A promoted game's store links, one per platform.
struct MoreGameURL {
    std::string m_iOS;
    std::string m_Android;

    const std::string& iOS() const { return m_iOS; }
    const std::string& Android() const { return m_Android; }
};

}  // namespace Talbrook::MoreGames
