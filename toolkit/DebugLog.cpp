/*
 * Hands each debug line to one process-wide sink, or prints it to stderr while that sink is empty.
 */
#include "toolkit/DebugLog.h"

#include <cstdio>
#include <utility>

namespace Talbrook {
namespace {

DebugLog::Sink& CurrentSink() {
    static DebugLog::Sink sink;
    return sink;
}

}  // namespace

void DebugLog::SetSink(Sink sink) {
    CurrentSink() = std::move(sink);
}

void DebugLog::Write(Level level, std::string_view line) {
    if (const Sink& sink = CurrentSink()) {
        sink(level, line);
        return;
    }
    // A string_view need not end in a null, so the precision bounds the print.
    std::fprintf(stderr, "%s%.*s\n", level == Level::Error ? "error: " : "",
                 static_cast<int>(line.size()), line.data());
}

}  // namespace Talbrook
