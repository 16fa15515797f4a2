#!/usr/bin/env bash
# The advertising hand-over under ThreadSanitizer: the local service raises rewards on
# worker threads, and the game must take them on its own loop without a data race; the
# audio callback, a clip-baking thread, the music streamer and the game thread share
# clips and voices.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
scripts/setup.sh
cmake --preset tsan >/dev/null
cmake --build build-tsan -j "$jobs" --target dashfall_tests >/dev/null
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
build-tsan/tests/dashfall_tests --gtest_filter='*Admob*:*Reward*:*Advertis*:*Mixer*:*ShieldButton*:*ClipBaker*:*PlayEarly*:*ClipStreamer*:*StreamedLoop*'
