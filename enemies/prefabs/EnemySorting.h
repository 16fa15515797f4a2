#pragma once

namespace dashfall {

/// Where enemies draw: above the backdrop and effects, below the player.
inline constexpr int kEnemySortingOrder = 10;

}  // namespace dashfall
