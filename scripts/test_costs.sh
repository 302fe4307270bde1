#!/usr/bin/env bash
# Writes tests/test_costs.txt, the seconds each CTest test took, the mean over
# the given outputs of whole-suite runs (what `ctest` prints: "Test #n: NAME
# ... Passed 1.23 sec"). A fresh build folder starts its costliest tests first
# by these (tests/CMakeLists.txt). Take them from a few runs at the usual job
# count, on a machine about as busy as CI's:
#   for i in 1 2 3; do SDL_VIDEODRIVER=dummy ctest --test-dir build -j6 >run$i.txt; done
#   bash scripts/test_costs.sh run1.txt run2.txt run3.txt
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: test_costs.sh CTEST_OUTPUT..." >&2; exit 2; }
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$here/tests/test_costs.txt"
{
  echo "# The seconds each CTest test took (the mean of the runs measured; scripts/test_costs.sh)."
  echo "# A fresh build folder starts the costliest first (tests/CMakeLists.txt)."
  sed -n 's/^.*Test *#[0-9]*: \([^ ]*\) \.*[ *]*Passed *\([0-9.]*\) sec.*$/\1 \2/p' "$@" |
    awk '{ s[$1] += $2; n[$1]++ } END { for (t in s) printf "%s %.2f\n", t, s[t] / n[t] }' | sort -k2,2 -rn -k1,1
} >"$out.new"
[ "$(grep -vc '^#' "$out.new")" -gt 0 ] || { rm -f "$out.new"; echo "test_costs.sh: no passed test in the outputs" >&2; exit 1; }
mv "$out.new" "$out"
echo "test_costs.sh: $(grep -vc '^#' "$out") tests written to tests/test_costs.txt"
