#pragma once

namespace dashfall {

/// The application version, as the build names it.
const char* AppVersion();

}  // namespace dashfall
