// The input-script reader on hostile text, and each event it accepts written back and
// read again: a refusal is expected, a crash or any other exception is a finding.

#include "app/lib/InputScript.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const auto events = dashfall::ParseInputScript("in.jsonl", text);
        for (const auto& e : events) {
            const auto back =
                dashfall::ParseInputScript("out.jsonl", dashfall::FormatInputEvent(e));
            if (back.size() != 1 || back[0].frame != e.frame || back[0].kind != e.kind) {
                __builtin_trap();
            }
        }
    } catch (const dashfall::InputScriptError& e) {
        // One line, naming the file.
        const std::string what = e.what();
        if (what.find('\n') != std::string::npos || what.rfind("in.jsonl:", 0) != 0 ||
            what.size() > 400) {
            __builtin_trap();
        }
    }
    return 0;
}
