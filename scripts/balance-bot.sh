#!/usr/bin/env bash
# The balance table of one bot level over many seeds, with no upgrades: first-life wave,
# first-run length in game time, enemies on screen, Data per run, runs cut by the frame cap.
# Usage: scripts/balance-bot.sh [LEVEL] [SEEDS] [FRAMES] [extra dashfall options...]
#        (defaults: casual, 200 seeds, 60000 frames). Set DASHFALL to pick the binary.
set -euo pipefail
cd "$(dirname "$0")/.."

level=${1:-casual}
seeds=${2:-200}
frames=${3:-60000}
shift $(($# < 3 ? $# : 3))
exe=${DASHFALL:-build-ci/dashfall}
jobs=${JOBS:-6}
[ -x "$exe" ] || { echo "balance-bot: no $exe; build first (cmake --build --preset ci)" >&2; exit 2; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export exe level frames out
extra="$*"
export extra
seq 1 "$seeds" | xargs -P "$jobs" -I{} sh -c \
  'nice -n 10 "$exe" --headless --bot "$level" --seed {} --set Tutorial=int:0 --store :memory: \
     --frames "$frames" $extra > "$out/{}.txt" 2>/dev/null'

python3 - "$out" "$level" "$frames" <<'PY'
import pathlib, re, statistics, sys
out, level, frames = pathlib.Path(sys.argv[1]), sys.argv[2], int(sys.argv[3])
pat = re.compile(r"first life wave (\d+), first run ([\d.]+) s (\w+), enemies avg ([\d.]+) "
                 r"peak (\d+), run Data (-?\d+)")
rows = []
for p in sorted(out.glob("*.txt"), key=lambda p: int(p.stem)):
    m = pat.search(p.read_text())
    if m:
        rows.append((int(m[1]), float(m[2]), m[3], float(m[4]), int(m[5]), int(m[6])))
if not rows:
    sys.exit("balance-bot: no summary lines")
def q(xs):
    xs = sorted(xs)
    return (xs[len(xs) // 4], statistics.median(xs), xs[(3 * len(xs)) // 4])
w = [r[0] for r in rows]; t = [r[1] for r in rows]; a = [r[3] for r in rows]
pk = [r[4] for r in rows]; d = [r[5] for r in rows]
won = sum(r[2] == "won" for r in rows); cut = sum(r[2] == "open" for r in rows)
print(f"| {level} | {len(rows)} | " + " / ".join(f"{x:g}" for x in q(w)) +
      f" | {sum(x >= 3 for x in w)} | " + " / ".join(f"{x/60:.1f}" for x in q(t)) +
      f" | {statistics.mean(a):.2f} (min {min(a):.2f}) | {statistics.median(pk):g} (max {max(pk)})"
      f" | {statistics.median(d):g} | {won} | {cut} |")
PY
