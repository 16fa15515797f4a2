#pragma once

#include <cstdint>
#include <vector>

namespace dashfall {

/// One checkpoint: the wave a run can start at and what starting there costs.
struct Spots {
    /// 1-based wave number.
    std::int32_t wave = 1;
    /// Price in Data.
    std::int32_t price = 0;
};

/// The checkpoint list, in order. The checkpoint screens, the progress reset and the
/// final game-over screen read it; the first entry is the free start at wave 1.
class WaveSpotsScriptable {
public:
    std::vector<Spots> spots;

    /// The entry with that index, or null when the list has none.
    const Spots* At(std::int32_t index) const;
};

}  // namespace dashfall
