#!/usr/bin/env bash
# Sets the machine up and builds a Release tree in build/.
# With --run it then starts the client against the bundled local server.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"
if [ "${1:-}" = "--run" ]; then
  shift
  exec ./build/app/autobattle "$@"
fi
