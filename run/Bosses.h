#pragma once

#include <cstdint>
#include <string_view>

namespace dashfall {

/// The bosses; the name is the pool tag, the number goes into the boss events.
enum class Bosses : std::int32_t {
    Kracko = 1,
    TwinEagle = 2,
    Oracle = 3,
};

/// The pool tag of a boss ("Kracko"); empty for a value outside the list.
constexpr std::string_view BossTag(Bosses boss) {
    switch (boss) {
        case Bosses::Kracko:
            return "Kracko";
        case Bosses::TwinEagle:
            return "TwinEagle";
        case Bosses::Oracle:
            return "Oracle";
    }
    return {};
}

}  // namespace dashfall
