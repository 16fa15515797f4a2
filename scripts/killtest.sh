#!/usr/bin/env bash
# Kills bot sessions with kill -9 at random moments and checks the save after each kill:
# the SQLite integrity check passes, the next session opens the file (nothing moved
# aside), and no reported write went backwards: GAMES_COUNT never drops, and it holds at
# least every game over the killed session reported in its events file (the count is
# saved before the game over is reported).
# Usage: scripts/killtest.sh [N] [LANES]   (default 100 kills, 4 lanes, each on its own save)
set -euo pipefail
cd "$(dirname "$0")/.."

kills=${1:-100}
lanes=${2:-4}
scripts/setup.sh
cmake --preset ci >/dev/null
cmake --build --preset ci -j 8 --target dashfall >/dev/null
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; wait; rm -rf "$work"' EXIT
# A copy, so a rebuild during a long run changes nothing.
cp build-ci/dashfall "$work/dashfall"
game=$work/dashfall

lane() {
  local lane=$1 count=$2 game=$3 dir=$4/lane-$1
  mkdir -p "$dir"
  local db=$dir/profile.db games=0 reported=0 total=0
  RANDOM=$lane
  local pid=
  trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; exit 1' TERM INT
  for ((i = 1; i <= count; i++)); do
    local seed=$((lane * 1000003 + i))
    # A session killed before it opens its events file must not leave the last one's.
    rm -f "$dir/ev.jsonl"
    "$game" --headless --autoplay --seed "$seed" --set Tutorial=int:0 --store "$db" \
      --events "$dir/ev.jsonl" --frames 2000000 >/dev/null 2>"$dir/err.txt" &
    pid=$!
    # A random moment from 0 to 1.5 s: start-up, the first frames, mid-run, game overs.
    sleep "$(printf '0.%03d' $((RANDOM % 1000)))"
    if ((RANDOM % 2)); then sleep 0.5; fi
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if ! python3 - "$db" "$dir/ev.jsonl" "$games" >"$dir/check.txt" 2>&1 <<'PY'; then
import json, sqlite3, sys
db, events, before = sys.argv[1], sys.argv[2], int(sys.argv[3])
reported = 0
try:
    with open(events, encoding="utf-8", errors="replace") as f:
        for line in f:
            if not line.endswith("\n"):
                break  # the line being written when the kill came
            e = json.loads(line)
            if e.get("kind") == "progression" and e.get("status") == "fail":
                reported += 1
except FileNotFoundError:
    pass
c = sqlite3.connect(db)
verdict = c.execute("PRAGMA integrity_check").fetchone()[0]
row = c.execute("SELECT int_value FROM kv WHERE key = 'GAMES_COUNT'").fetchone()
c.close()
games = row[0] if row else 0
if verdict != "ok":
    sys.exit(f"integrity check: {verdict}")
if games < before:
    sys.exit(f"GAMES_COUNT went back from {before} to {games}")
if games < before + reported:
    sys.exit(f"GAMES_COUNT {games} misses reported game overs: {before} before, {reported} reported")
print(games, reported)
PY
      echo "killtest: lane $lane kill $i (seed $seed): $(cat "$dir/check.txt")"
      return 1
    fi
    read -r games got <"$dir/check.txt"
    reported=$((reported + got))
    total=$((total + 1))
    if ls "$dir" | grep -q 'corrupt'; then
      echo "killtest: lane $lane kill $i (seed $seed): the save was moved aside"
      return 1
    fi
  done
  # The last reopen: a session that is not killed opens the save and ends normally.
  if ! "$game" --headless --frames 5 --store "$db" >/dev/null 2>"$dir/err.txt"; then
    echo "killtest: lane $lane: the save does not reopen: $(cat "$dir/err.txt")"
    return 1
  fi
  echo "$total $games $reported" >"$dir/summary"
}

per=$((kills / lanes))
extra=$((kills % lanes))
for ((l = 1; l <= lanes; l++)); do
  n=$((per + (l <= extra ? 1 : 0)))
  lane "$l" "$n" "$game" "$work" &
  pids+=($!)
done
failed=0
for p in "${pids[@]}"; do
  wait "$p" || failed=$((failed + 1))
done
done_kills=0 games=0 reported=0
for s in "$work"/lane-*/summary; do
  [ -e "$s" ] || continue
  read -r k g r <"$s"
  done_kills=$((done_kills + k)) games=$((games + g)) reported=$((reported + r))
done
echo "killtest: $done_kills kills in $lanes lanes; integrity ok after each; $reported reported game overs, $games counted in the saves; $failed lanes failed"
[ "$failed" -eq 0 ]
