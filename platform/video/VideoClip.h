#pragma once

#include "platform/effects/Color.h"

#include <string>

namespace engine {

/// How a procedural clip moves.
enum class ClipLook {
    Logo,     ///< a word that flies in letter by letter and settles with a flash
    Orbits,   ///< rings of dots circling a core
    Stripes,  ///< slanted bands sliding past
    Rain,     ///< falling streaks over a horizon
};

/// A video clip made at draw time instead of decoded: the desktop and headless builds
/// carry no decoder, so clips are short procedural films in two colours. They are
/// assets looked up by name (engine::Resources); a VideoPlayer names one in `clip`.
struct VideoClip {
    std::string name;
    float length = 2.0f;  ///< seconds
    ClipLook look = ClipLook::Stripes;
    Color primary = Color::White();
    Color secondary = Color::Black();
    std::string caption;  ///< the word of a logo, or the title over a film
};

}  // namespace engine
