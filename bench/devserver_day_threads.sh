#!/usr/bin/env bash
# A game day as bench/game_day.sh runs it (the same login, seed and fresh data
# folder), with the CPU time split by thread: the client's main thread and
# the rest of the process (the local server's connection threads, its start-up
# work and chat, the HTTP client's resolver). Each thread's user + system
# time is read from /proc every 0.2 s while the program runs, its last reading
# kept, and divided by the battles fought.
#
#   bash bench/devserver_day_threads.sh [RUNS] [BINARY] [GAME_SECONDS]
set -euo pipefail

runs=${1:-1}
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${2:-$here/build/app/autobattle}
seconds=${3:-86400}
seed=${SEED:-7}
[ -x "$bin" ] || { echo "no program at $bin (build it first)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The login script of bench/game_day.sh, taken from it so the two stay the same.
sed -n '/^cat > "\$work\/login.txt" <<.EOF.$/,/^EOF$/p' "$here/bench/game_day.sh" | sed '1d;$d' >"$work/login.txt"
[ -s "$work/login.txt" ] || { echo "no login script found in bench/game_day.sh" >&2; exit 2; }
tick=$(getconf CLK_TCK)

for ((i = 1; i <= runs; i++)); do
  rm -rf "$work/data"
  start=$(date +%s.%N)
  "$bin" --headless --fast --battle-seed "$seed" --run-for "$seconds" \
    --script "$work/login.txt" --data-dir "$work/data" >"$work/out" 2>"$work/log" &
  pid=$!
  declare -A cpu=()
  while kill -0 "$pid" 2>/dev/null; do
    for stat in /proc/"$pid"/task/*/stat; do
      tid=${stat#/proc/$pid/task/}
      tid=${tid%/stat}
      # Fields after the command name (which may hold spaces): utime is the 12th, stime the 13th.
      read -r rest <"$stat" 2>/dev/null || continue
      rest=${rest##*) }
      set -- $rest
      cpu[$tid]=$(( ${12} + ${13} ))
    done 2>/dev/null
    sleep 0.2
  done
  wait "$pid" || true
  wall=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.2f", e - s }')
  battles=$(grep -c ' battle [0-9]* (pve) ended' "$work/log" || true)
  main=${cpu[$pid]:-0}
  rest=0
  for t in "${!cpu[@]}"; do [ "$t" = "$pid" ] || rest=$((rest + cpu[$t])); done
  awk -v m="$main" -v r="$rest" -v b="$battles" -v t="$tick" -v w="$wall" -v i="$i" 'BEGIN {
    printf "run %d: wall %s s, %d battles, CPU per battle: client thread %.3f ms, other threads (the local server) %.3f ms, together %.3f ms\n",
      i, w, b, m * 1000 / t / b, r * 1000 / t / b, (m + r) * 1000 / t / b }'
  unset cpu
done
