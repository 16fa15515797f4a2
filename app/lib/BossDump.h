#pragma once

#include <nlohmann/json.hpp>

namespace dashfall {

/// The bosses fighting now, for the snapshot: each one's tag, phase or form, life, what
/// is left of its parts and its life bar's two fills. An empty list between fights.
nlohmann::ordered_json BossesJson();

}  // namespace dashfall
