/*
 * Initializes the shared event service when the component's Start runs.
 */
#include "toolkit/AnalyticsInitializer.h"

#include "platform/services/Services.h"

namespace dashfall {

void AnalyticsInitializer::Start() {
    engine::Services::Events().Initialize();
}

}  // namespace dashfall
