#pragma once

namespace engine {

/// Opt-in record of how start-up went. With DASHFALL_START_MARKS naming a file, each
/// Mark appends "<name> <ns> <cpu ns>" to it: <ns> read from CLOCK_MONOTONIC, so whoever
/// started the process and noted the same clock can tell how long each step took (the
/// benches do), and the process's processor time so far.
/// Without the variable a mark costs one test of a flag. Marks come from the main thread.
class StartMarks {
public:
    static void Mark(const char* name);
    /// Nanoseconds on the clock the marks use.
    static long long Now();
};

}  // namespace engine
