#pragma once

#include "run/Enemies.h"

#include <cstdint>
#include <string_view>

namespace dashfall {

/// One entry of a wave's weighted bag: an enemy kind and how many times it goes in.
struct Enemy {
    Enemies enemy = Enemies::Zealot;
    /// Units of this kind put into the bag before each spawn.
    std::int32_t enemyWeight = 1;

    /// The kind's pool tag.
    std::string_view Tag() const;
};

}  // namespace dashfall
