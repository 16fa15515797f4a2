#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dashfall {

/// The base of the five upgrade assets: entry n of `price` is the Data price of buying
/// level n + 1, so the list's length is the number of levels (ten).
class UpgradeScriptable {
public:
    virtual ~UpgradeScriptable() = default;

    /// The identifier a slot carries and `MainMenu::Upgrade` dispatches on, 1 to 5.
    std::int32_t id = 0;
    /// The prefix of the slot's saved keys ("Damage" -> "Damagelevel").
    std::string keyName;
    std::vector<std::int32_t> price;

    std::int32_t Levels() const { return static_cast<std::int32_t>(price.size()); }
    /// The price of buying level `level` + 1, or null past the last level.
    const std::int32_t* PriceAt(std::int32_t level) const {
        return level >= 0 && level < Levels() ? &price[static_cast<std::size_t>(level)] : nullptr;
    }
};

}  // namespace dashfall
