/*
 * Appends a timestamped line for a start-up step to a file that stays open between marks. The
 * first Mark looks the file up and keeps the answer, so changing the variable later has no effect.
 */
#include "platform/desktop/StartMarks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace engine {
namespace {

// -1: not looked up yet; -2: no file asked for.
int g_File = -1;

int File() {
    if (g_File == -1) {
        const char* path = std::getenv("DASHFALL_START_MARKS");
        // O_APPEND keeps the marks already in the file, so several runs can share it.
        g_File = path != nullptr && path[0] != '\0'
                     ? ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644)
                     : -2;
        if (g_File < 0) {
            g_File = -2;
        }
    }
    return g_File;
}

}  // namespace

long long StartMarks::Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

void StartMarks::Mark(const char* name) {
    const int fd = File();
    if (fd < 0) {
        return;
    }
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    char line[128];
    const int n = std::snprintf(line, sizeof line, "%s %lld %lld\n", name, Now(),
                                static_cast<long long>(cpu.tv_sec) * 1000000000LL + cpu.tv_nsec);
    // snprintf returns the length the whole line needs, so a name too long for the buffer drops
    // its mark instead of writing a cut line.
    if (n > 0 && static_cast<std::size_t>(n) < sizeof line) {
        // One write per line, so lines from two threads never interleave.
        [[maybe_unused]] const ssize_t written = ::write(fd, line, static_cast<std::size_t>(n));
    }
}

}  // namespace engine
