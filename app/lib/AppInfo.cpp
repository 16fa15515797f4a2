/*
 * Returns the version text compiled in through the DASHFALL_VERSION macro.
 */
#include "app/lib/AppInfo.h"

namespace dashfall {

const char* AppVersion() {
    return DASHFALL_VERSION;
}

}  // namespace dashfall
