#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang under ASan and UBSan in
# their own tree (build-fuzz) and runs each for FUZZ_SECONDS (60) on its seed
# corpus (fuzz/corpus/<name>, read only; what it finds goes to
# build-fuzz/corpus/<name>). A crash, a sanitizer report or a leak fails the
# run, leaving the input in build-fuzz/crashes/. Prints the inputs each ran.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD_DIR="${FUZZ_BUILD_DIR:-build-fuzz}"
SECONDS_EACH="${FUZZ_SECONDS:-60}"
LAUNCHER=()
command -v ccache >/dev/null && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
CC=clang-14 CXX=clang++-14 cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAB_FUZZ=ON \
  -DAB_BUILD_TESTS=OFF -DAB_BUILD_BENCH=OFF "${LAUNCHER[@]}" >/dev/null
cmake --build "$BUILD_DIR" --target fuzz_all -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$BUILD_DIR/crashes"
# Each target runs on one core, so they run side by side, as many at a time
# as the machine has cores (FUZZ_JOBS), each reported when all have ended.
JOBS="${FUZZ_JOBS:-$(nproc)}"
fuzz_one() {
  local name="$1" seeds="fuzz/corpus/$1/"
  local work="$BUILD_DIR/corpus/$name" log="$BUILD_DIR/fuzz_$name.log"
  mkdir -p "$work"
  # Replies are read up to 1 MiB: deep and long ones must fit.
  local max_len=65536
  case "$name" in envelope|reply_decoders) max_len=1048576 ;; esac
  local rc=0
  "$BUILD_DIR/fuzz/fuzz_$name" -max_total_time="$SECONDS_EACH" -max_len="$max_len" -timeout=25 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$BUILD_DIR/crashes/$name-" "$work" "$seeds" >"$log" 2>&1 || rc=$?
  echo "$rc" >"$log.rc"
}
names=()
for seeds in fuzz/corpus/*/; do
  name="$(basename "$seeds")"
  names+=("$name")
  rm -f "$BUILD_DIR/fuzz_$name.log.rc"
  fuzz_one "$name" &
  while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do sleep 1; done
done
wait
failed=0
for name in "${names[@]}"; do
  log="$BUILD_DIR/fuzz_$name.log"
  if [ "$(cat "$log.rc" 2>/dev/null || echo 1)" = 0 ]; then
    runs="$(grep -a -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')"
    echo "fuzz_$name: ${runs} inputs in ${SECONDS_EACH} s, no failure"
  else
    failed=1
    echo "fuzz_$name: FAILED (log $log; the input is in $BUILD_DIR/crashes/)"
    grep -a -E 'ERROR|runtime error|SUMMARY|terminate' "$log" | head -20 || true
  fi
done
exit "$failed"
