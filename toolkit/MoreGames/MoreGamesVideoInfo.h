#pragma once

#include "toolkit/MoreGames/MoreGameURL.h"

#include <string>

namespace Talbrook::MoreGames {

/// One promoted game: its name, its looping clip (a clip asset's name) and its links.
struct MoreGamesVideoInfo {
    std::string m_GameName;
    std::string m_Clip;
    float m_ClipLength = 0.0f;  ///< seconds, from the clip asset
    MoreGameURL m_URL;
    bool m_Enabled = true;

    const std::string& GameName() const { return m_GameName; }
    const std::string& Clip() const { return m_Clip; }
    const MoreGameURL& URL() const { return m_URL; }
    bool Enabled() const { return m_Enabled; }
};

}  // namespace Talbrook::MoreGames
