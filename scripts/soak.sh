#!/usr/bin/env bash
# Bot runs under AddressSanitizer and UndefinedBehaviorSanitizer, checking the run's
# invariants after every frame. Each run plays on through game overs and continues to
# the final screen (or the frame cap), with the ad modes taken in turn, so continues by
# video and by Data, failed and missing videos and the flaky ad network all come round.
# Usage: scripts/soak.sh [RUNS]   (default 50)
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-50}
frames=${DASHFALL_SOAK_FRAMES:-60000}
jobs=$(nproc 2>/dev/null || echo 2)
jobs=$((jobs > 8 ? 8 : jobs))
scripts/setup.sh
cmake --preset asan >/dev/null
cmake --build build-asan -j "$jobs" --target dashfall >/dev/null

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
log=$(mktemp -d)
trap 'rm -rf "$log"' EXIT

# A casual player dies now and then; the keen default bot rarely does.
bot="--bot casual"
if ! build-asan/dashfall --bot casual --help >/dev/null 2>&1; then
  bot="--autoplay"
fi

run_one() {
  local seed=$1 dir=$2 frames=$3 bot=$4
  local modes=(ready slow fail none flaky)
  local mode=${modes[$((seed % 5))]}
  echo "$mode" >"$dir/mode-$seed.txt"
  # Three runs in four start at a boss wave (10, 20, 30), so the soak reaches every boss.
  local start=()
  case $((seed % 4)) in 1) start=(--start-wave 10) ;; 2) start=(--start-wave 20) ;; 3) start=(--start-wave 30) ;; esac
  # shellcheck disable=SC2086
  build-asan/dashfall --headless $bot --soak --ads "$mode" --seed "$seed" --set Tutorial=int:0 \
    --store :memory: --frames "$frames" "${start[@]}" --dump "$dir/dump-$seed.json" >"$dir/out-$seed.txt" 2>&1
}
export -f run_one

failed=0
seq 1 "$runs" | nice xargs -P "$jobs" -I{} bash -c \
  'run_one {} '"$log"' '"$frames"' "'"$bot"'" || echo {} >> '"$log"'/failed'
if [ -s "$log/failed" ]; then
  failed=$(wc -l <"$log/failed")
  for s in $(head -n 3 "$log/failed"); do
    echo "--- seed $s"; tail -n 20 "$log/out-$s.txt"
  done
fi
python3 - "$log" "$runs" "$frames" "$bot" <<'PY'
import json, pathlib, re, statistics, sys
from collections import Counter
log, runs, frames, bot = pathlib.Path(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
waves, modes = [], Counter()
over = cont = final = won = capped = 0
for p in sorted(log.glob("out-*.txt")):
    seed = p.stem.split("-")[1]
    m = re.search(r"^soak: (\d+) game overs, (\d+) continues, (.*)$", p.read_text(), re.M)
    if not m:
        continue
    modes[(log / f"mode-{seed}.txt").read_text().strip()] += 1
    g, c, end = int(m.group(1)), int(m.group(2)), m.group(3)
    over += g > 0
    cont += c > 0
    final += end.startswith("final screen")
    won += end.endswith("last wave")
    capped += end == "no final screen"
    d = log / f"dump-{seed}.json"
    if d.exists():
        waves.append(int(json.loads(d.read_text())["statics"]["CurrentWave"]) + 1)
n = sum(modes.values())
print(f"soak: {n} runs ({bot}, at most {frames} frames; ads "
      + ", ".join(f"{k} {v}" for k, v in sorted(modes.items())) + ")")
print(f"soak: {over} reached a game over, {cont} a continue, {final} the final screen "
      f"({won} after the last wave), {capped} stopped at the frame cap")
if waves:
    print(f"soak: wave reached median {statistics.median(waves)}, min {min(waves)}, max {max(waves)}")
PY
echo "$((runs - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
