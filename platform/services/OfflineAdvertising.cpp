/*
 * Records each initialization: a running count and the latest app id.
 */
#include "platform/services/OfflineAdvertising.h"

namespace engine {

void OfflineAdvertising::Initialize(const std::string& id) {
    ++initializeCount;
    appId = id;
}

}  // namespace engine
