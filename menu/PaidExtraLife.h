#pragma once

#include <cstdint>

namespace dashfall {

/// Tuning of the continues paid with Data: the first continue of a run costs `price`,
/// and each further one in the same run twice the one before.
struct PaidExtraLife {
    std::int32_t price = 0;
};

}  // namespace dashfall
