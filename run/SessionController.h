#pragma once

#include "run/SaveKeys.h"

#include <cstdint>

namespace dashfall {

/// Counts launches that reached the menu, once per launch.
class SessionController {
public:
    /// False when the application starts.
    static inline bool m_HasCountedThisSession = false;
    static inline const IntKey& SESSION_COUNT = SaveKeys::SESSION_COUNT;

    static std::int32_t SessionCount() { return SESSION_COUNT.Get(); }
    static void SetSessionCount(std::int32_t value) { SESSION_COUNT.Set(value); }

    /// Counts this launch unless it was counted already.
    static void CountSession();

    static void ResetStatics() { m_HasCountedThisSession = false; }
};

}  // namespace dashfall
