// Opens a profile store, says "locked" on stdout and keeps it open until its stdin
// closes: the other running instance of the lock tests.
//
//   store_lock_holder PATH

#include "platform/desktop/SqliteStore.h"

#include <cstdio>

#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: store_lock_holder PATH\n");
        return 64;
    }
    try {
        engine::SqliteStore store(argv[1]);
        std::printf("locked\n");
        std::fflush(stdout);
        char buffer[64];
        while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
        }
    } catch (const engine::StoreLockedError& e) {
        std::fprintf(stderr, "store_lock_holder: %s\n", e.what());
        return 2;
    } catch (const engine::StoreError& e) {
        std::fprintf(stderr, "store_lock_holder: %s\n", e.what());
        return 1;
    }
    return 0;
}
