#!/usr/bin/env bash
# Runs every fuzz target for SECONDS each, all at once: the data-file loader, the
# input-script reader, the command line and the save store's open path. With clang and
# libFuzzer (scripts/setup.sh installs them) the targets are built with AddressSanitizer
# and UBSan in build-fuzz/; without them a deterministic mutation driver stands in.
# The seed corpora in fuzz/corpus/ are not written to; new inputs go to a scratch copy.
# A crash leaves its input in build-fuzz/findings/ and fails the script.
# Usage: scripts/fuzz.sh [SECONDS]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
targets=(data_file input_script command_line store_open)
scripts/setup.sh

build=build-fuzz
if command -v clang++ >/dev/null 2>&1 &&
  echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
  clang++ -x c++ -fsanitize=fuzzer - -o /dev/null 2>/dev/null; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DDASHFALL_FUZZ=ON -DDASHFALL_CLIENT=OFF -DDASHFALL_TESTS=OFF \
    -DDASHFALL_BENCH=OFF >/dev/null
  kind=libFuzzer
else
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDASHFALL_SANITIZE=ON \
    -DDASHFALL_CLIENT=OFF -DDASHFALL_TESTS=OFF -DDASHFALL_BENCH=OFF >/dev/null
  kind="mutation driver"
fi
jobs=$(nproc 2>/dev/null || echo 2)
jobs=$((jobs > 8 ? 8 : jobs))
cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}" >/dev/null

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
findings="$build/findings"
mkdir -p "$findings"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

pids=()
for t in "${targets[@]}"; do
  mkdir -p "$scratch/$t/corpus" "$scratch/$t/run"
  cp fuzz/corpus/"$t"/* "$scratch/$t/corpus/" 2>/dev/null || true
  (cd "$scratch/$t/run" &&
    exec nice "$OLDPWD/$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 ../corpus) \
    >"$scratch/$t/log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "fuzz: $t: $(grep -E 'stat::number_of_executed_units|mutation driver:' "$scratch/$t/log" | tail -n 1)"
  else
    failed=$((failed + 1))
    echo "fuzz: $t FOUND A CRASH ($kind):"
    tail -n 30 "$scratch/$t/log"
    for f in "$scratch/$t/run"/crash-* "$scratch/$t/run"/timeout-* "$scratch/$t/run"/oom-*; do
      [ -e "$f" ] && cp "$f" "$findings/$t-$(basename "$f")" && echo "fuzz: input kept in $findings/$t-$(basename "$f")"
    done
  fi
done
echo "fuzz: ${#targets[@]} targets, ${seconds}s each ($kind), $failed crashed"
[ "$failed" -eq 0 ]
