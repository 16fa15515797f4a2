// The command line on hostile arguments (NUL-separated in the input): a UsageError of one
// line is expected, a crash or any other exception is a finding.

#include "app/lib/CommandLine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.emplace_back();
        } else {
            args.back() += static_cast<char>(data[i]);
        }
    }
    try {
        dashfall::ParseCommandLine(args);
    } catch (const dashfall::UsageError& e) {
        const std::string what = e.what();
        for (const char c : what) {
            if (static_cast<unsigned char>(c) < 0x20) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
