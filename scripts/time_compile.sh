#!/bin/bash
# A compiler launcher that appends each compile's CPU seconds and peak memory
# to a log: "user sys maxKB output". Used to find the heaviest translation
# units of a clean build (docs/benchmarks.md, "A clean build"):
#   cmake -S . -B build-clean -DCMAKE_CXX_COMPILER_LAUNCHER="$PWD/scripts/time_compile.sh;$PWD/compile-times.log" ...
#   python3 scripts/compile_times.py compile-times.log
log=$1
shift
out=""
prev=""
for a in "$@"; do
  [ "$prev" = "-o" ] && out=$a
  prev=$a
done
exec /usr/bin/time -a -o "$log" -f "%U %S %M $out" "$@"
