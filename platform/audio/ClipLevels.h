#pragma once

#include <string_view>

namespace engine {

/// What a clip is for, which sets how loud it is made and how the mixer treats it.
enum class ClipRole {
    Interface,  ///< clicks and pop-ups: quiet
    Light,      ///< shots, pickups, small cues
    Hit,        ///< hits taken and given, rank-ups: medium
    Loud,       ///< explosions, deaths, boss cues, fanfares: loud, with headroom; duck the music
    Music,
};

/// The loudness plan of the mix: each clip's peak by its role, so a click is not as loud
/// as an explosion, and the loudest cues still leave the master room under full scale.
class ClipLevels {
public:
    /// The role of a clip name; names not in the game's list are placed by their words
    /// ("click", "explosion", "theme" ...), and anything else counts as a light cue.
    static ClipRole RoleOf(std::string_view clipName);
    /// The peak a synthesised clip is levelled to, in (0, 1).
    static float PeakOf(std::string_view clipName);
    static float PeakOf(ClipRole role);
};

}  // namespace engine
