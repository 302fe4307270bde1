#!/usr/bin/env bash
# A day of game time of auto-battle: the program headless and fast against its
# bundled local server, logged in as a new player who leaves the battle tab to
# itself for 86,400 s of game time. Each run starts on a fresh data folder with
# the same battle seed, so every run fights the same battles and writes the
# same journal; the script prints per run the wall time, the wall time per game
# hour, the battles fought, the CPU time (user + system, the client and its
# in-process server together) per battle, the peak RSS and a digest of the
# journal lines, then the min and median of the wall times, CPU per battle and
# peak RSS.
#
#   bash bench/game_day.sh [RUNS] [BINARY] [GAME_SECONDS]
#
# Defaults: 5 runs, build/app/autobattle, 86400 s. The imported art (build/art
# beside the binary's build tree) is loaded as in a normal run.
set -euo pipefail

runs=${1:-5}
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${2:-$here/build/app/autobattle}
seconds=${3:-86400}
seed=${SEED:-7}
[ -x "$bin" ] || { echo "no program at $bin (build it first)" >&2; exit 2; }
command -v /usr/bin/time >/dev/null || { echo "/usr/bin/time is needed for the peak RSS" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# From the first start to the battle tab (the update, a new account, a hero).
cat > "$work/login.txt" <<'EOF'
wait 2.5
tap btn_close
wait 4
tap btn_close
wait 2.5
type txt_account battle1
type txt_loginpassword pw-Battle-11
tap btn_login
wait 1
tap btn_close
wait 0.3
tap login_button
wait 1.5
tap btn_close
wait 0.3
type txt_name 용사
tap btn_start
wait 8
tap btn_close
wait 1
tap btn_battle
wait 1
expect lbl_map 푸른 초원 1구역
EOF

walls=() rss=() cpus=()
for ((i = 1; i <= runs; i++)); do
  rm -rf "$work/data"
  /usr/bin/time -f '%e %M %U %S' -o "$work/time" \
    "$bin" --headless --fast --battle-seed "$seed" --run-for "$seconds" \
    --script "$work/login.txt" --data-dir "$work/data" >"$work/out" 2>"$work/log"
  read -r wall kb user sys <"$work/time"
  battles=$(grep -c ' battle [0-9]* (pve) ended' "$work/log" || true)
  cpu=$(awk -v u="$user" -v s="$sys" -v b="$battles" 'BEGIN { printf "%.3f", (b > 0 ? (u + s) * 1000 / b : 0) }')
  # The journal: every line the battle tab wrote to the log.
  digest=$(grep -o 'journal: .*' "$work/log" | sha256sum | cut -c1-16)
  per_hour=$(awk -v w="$wall" -v s="$seconds" 'BEGIN { printf "%.3f", w / (s / 3600) }')
  printf 'run %d: wall %s s, %s s per game hour, %s battles, CPU %s ms per battle, peak RSS %.1f MB, journal %s\n' \
    "$i" "$wall" "$per_hour" "$battles" "$cpu" "$(awk -v k="$kb" 'BEGIN { print k / 1024 }')" "$digest"
  walls+=("$wall")
  rss+=("$kb")
  cpus+=("$cpu")
done

stats() { sort -g | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print v[1], m }'; }
read -r wmin wmed < <(printf '%s\n' "${walls[@]}" | stats)
read -r rmin rmed < <(printf '%s\n' "${rss[@]}" | stats)
read -r cmin cmed < <(printf '%s\n' "${cpus[@]}" | stats)
printf 'wall time: min %s s, median %s s (%s s of game time)\n' "$wmin" "$wmed" "$seconds"
printf 'CPU per battle: min %s ms, median %s ms\n' "$cmin" "$cmed"
printf 'peak RSS: min %.1f MB, median %.1f MB\n' "$(awk -v k="$rmin" 'BEGIN { print k / 1024 }')" \
  "$(awk -v k="$rmed" 'BEGIN { print k / 1024 }')"
