/*
 * Bounds-checks a signed index into the checkpoint list; the negative test must precede the
 * unsigned cast.
 */
#include "run/WaveSpotsScriptable.h"

namespace dashfall {

const Spots* WaveSpotsScriptable::At(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= spots.size()) {
        return nullptr;
    }
    return &spots[static_cast<std::size_t>(index)];
}

}  // namespace dashfall
