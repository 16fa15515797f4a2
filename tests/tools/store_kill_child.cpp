// Writes numbered keys into a profile store as fast as it can and reports each
// completed write on stdout, so that a test can kill it at any moment and check that
// every reported write survived.
//
//   store_kill_child PATH FIRST COUNT    (COUNT 0: until killed)
//
// Key "k<i>" gets a value of kind i % 3 (see ExpectedValue in the test); every tenth
// write also sets "counter" to i. The line "i" is printed after both writes returned.

#include "platform/desktop/SqliteStore.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: store_kill_child PATH FIRST COUNT\n");
        return 64;
    }
    const long long first = std::atoll(argv[2]);
    const long long count = std::atoll(argv[3]);
    try {
        engine::SqliteStore store(argv[1]);
        for (long long i = first; count == 0 || i < first + count; ++i) {
            const std::string key = "k" + std::to_string(i);
            switch (i % 3) {
                case 0:
                    store.SetInt(key, static_cast<std::int32_t>(i * 7));
                    break;
                case 1:
                    store.SetFloat(key, static_cast<float>(i) + 0.25f);
                    break;
                default:
                    store.SetString(key, "value-" + std::to_string(i));
            }
            if (i % 10 == 0) {
                store.SetInt("counter", static_cast<std::int32_t>(i));
            }
            // One write() per line: the test never sees half a number.
            const std::string line = std::to_string(i) + "\n";
            if (::write(STDOUT_FILENO, line.data(), line.size()) < 0) {
                return 1;
            }
        }
    } catch (const engine::StoreError& e) {
        std::fprintf(stderr, "store_kill_child: %s\n", e.what());
        return 2;
    }
    return 0;
}
