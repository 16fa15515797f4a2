#pragma once

#include "run/SaveKeys.h"
#include "run/SavedDate.h"

namespace dashfall {

/// The doubled enemy payout: active while the stored expiry lies in the future. The
/// expiry is read from the store at every call, so a clock moved past it ends the
/// double reward at the next read.
class DoubleRewardTimer {
public:
    /// 1970-01-01 00:00 UTC, what an absent expiry stands for.
    static constexpr SavedDate s_EpochStart = SavedDate::EpochStart();
    static inline const DateKey& DOUBLE_REWARD_EXPIRATION_DATE =
        SaveKeys::DOUBLE_REWARD_EXPIRATION_DATE;

    /// The stored expiry; s_EpochStart when absent or unreadable.
    static SavedDate ExpirationDate() { return DOUBLE_REWARD_EXPIRATION_DATE.Get(); }
    /// The current UTC time is before the expiry (ticks compared, kind ignored).
    static bool IsActive() { return SavedDate::UtcNow().Ticks() < ExpirationDate().Ticks(); }
};

}  // namespace dashfall
