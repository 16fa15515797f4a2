#pragma once

#include "app/lib/CommandLine.h"

namespace dashfall {

/// Runs the program the options describe; returns the process exit code
/// (0 fine, 2 bad options, files or a save in use).
int RunApplication(const Options& options);

/// Windowed play, provided by the desktop client when it is built.
struct WindowedRun;

}  // namespace dashfall
