#!/usr/bin/env bash
# Sets the machine up, builds a Release tree in build/ and imports the art
# (pictures and sounds from the installed Debian packages, as
# assets/art/mapping.tsv says) into build/art, where the client finds it.
# With --run it then starts the client against the bundled local server.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"
# A missing package file leaves its picture a placeholder (a warning), never a failed setup.
./build/tools/art_import --mapping assets/art/mapping.tsv --out build/art
if [ "${1:-}" = "--run" ]; then
  shift
  exec ./build/app/autobattle "$@"
fi
