#!/usr/bin/env bash
# Bot runs under AddressSanitizer and UndefinedBehaviorSanitizer, each until game over or
# 10,000 frames, checking the run's invariants after every frame.
# Usage: scripts/soak.sh [RUNS]   (default 50)
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-50}
jobs=$(nproc 2>/dev/null || echo 2)
scripts/setup.sh
cmake --preset asan >/dev/null
cmake --build build-asan -j "$jobs" --target dashfall >/dev/null

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
log=$(mktemp -d)
trap 'rm -rf "$log"' EXIT

run_one() {
  local seed=$1
  build-asan/dashfall --headless --autoplay --soak --seed "$seed" --set Tutorial=int:0 \
    --store :memory: --frames 10000 --dump "$2/dump-$seed.json" >"$2/out-$seed.txt" 2>&1
}
export -f run_one

failed=0
seq 1 "$runs" | xargs -P "$jobs" -I{} bash -c 'run_one {} '"$log"' || echo {} >> '"$log"'/failed'
if [ -s "$log/failed" ]; then
  failed=$(wc -l <"$log/failed")
  for s in $(head -n 3 "$log/failed"); do
    echo "--- seed $s"; tail -n 20 "$log/out-$s.txt"
  done
fi
python3 - "$log" "$runs" <<'PY'
import json, pathlib, statistics, sys
log, runs = pathlib.Path(sys.argv[1]), int(sys.argv[2])
waves = []
for p in sorted(log.glob("dump-*.json")):
    d = json.loads(p.read_text())
    waves.append(int(d["statics"]["CurrentWave"]) + 1)
if waves:
    print(f"soak: {len(waves)} runs; wave reached median {statistics.median(waves)}, "
          f"min {min(waves)}, max {max(waves)}")
PY
echo "$((runs - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
