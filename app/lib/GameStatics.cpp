#include "app/lib/GameStatics.h"

#include <nlohmann/json.hpp>

namespace dashfall {

std::string GameStaticsJson() {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    return j.dump();
}

std::string PlayerJson() { return {}; }

}  // namespace dashfall
