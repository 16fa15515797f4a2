#!/usr/bin/env bash
# The engine stress scene (bench/engine_frame.cpp, EngineFrame/N) against the same scene in
# the reference engine (Godot 3, Debian's godot3-server, project bench/reference), run
# alternately on one pinned core. Prints each side's median microseconds per frame and the
# ratio reference / ours with its spread over the rounds.
#
#   bench/reference_ratio.sh [--core C] [--rounds R] [--bench PATH] [N ...]
#
# Defaults: core 2, 5 rounds, build-ci/bench/engine_frame, N = 250 500 1000 2000 4000.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
core=2
rounds=5
bench="$here/../build-ci/bench/engine_frame"
sizes=()
while [ $# -gt 0 ]; do
  case "$1" in
    --core) core=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --bench) bench=$2; shift 2 ;;
    -h|--help) sed -n 2,9p "$0"; exit 0 ;;
    *) sizes+=("$1"); shift ;;
  esac
done
[ ${#sizes[@]} -gt 0 ] || sizes=(250 500 1000 2000 4000)
godot=$(command -v godot3-server || true)
if [ -z "$godot" ]; then
  echo "reference_ratio: godot3-server is not installed (scripts/setup.sh --reference installs it)" >&2
  exit 2
fi
if [ ! -x "$bench" ]; then
  echo "reference_ratio: no $bench; build the benches first (cmake --build --preset ci)" >&2
  exit 2
fi

ours() {  # N -> microseconds per frame
  taskset -c "$core" "$bench" --benchmark_filter="^EngineFrame/$1\$" --benchmark_min_time=0.3 \
    --benchmark_format=csv 2>/dev/null | awk -F, 'NR > 1 { print $3 }'
}
reference() {  # N -> microseconds per frame
  # Fewer frames for the big crowds, where one frame takes long.
  local frames=$(( 240000 / $1 )); [ $frames -ge 30 ] || frames=30
  local warm=$(( frames / 2 ))
  taskset -c "$core" "$godot" --path "$here/reference" --fixed-fps 60 \
    --n="$1" --frames="$frames" --warm-up="$warm" 2>/dev/null |
    sed -n 's/.*us_per_frame=\([0-9.]*\).*/\1/p'
}

printf '%6s %12s %14s %8s %18s\n' N "ours (us)" "reference (us)" ratio "ratio min..max"
for n in "${sizes[@]}"; do
  o=(); r=()
  for _ in $(seq "$rounds"); do
    o+=("$(ours "$n")")
    r+=("$(reference "$n")")
  done
  python3 - "$n" "${o[*]}" "${r[*]}" <<'PY'
import statistics, sys
n, ours, ref = sys.argv[1], [float(x) for x in sys.argv[2].split()], [float(x) for x in sys.argv[3].split()]
ratios = [b / a for a, b in zip(ours, ref)]
print(f"{n:>6} {statistics.median(ours):12.1f} {statistics.median(ref):14.1f} "
      f"{statistics.median(ratios):7.1f}x {min(ratios):8.1f}..{max(ratios):.1f}x")
PY
done
