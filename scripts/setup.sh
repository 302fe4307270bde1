#!/usr/bin/env bash
# Sets the machine up, builds a Release tree in build/ and imports the art
# (pictures and sounds from the installed Debian packages, as
# assets/art/mapping.tsv says) into build/art, where the client finds it.
# With --run it then starts the client against the bundled local server.
# It says which of its steps it is in, with the time each took.
set -euo pipefail
cd "$(dirname "$0")/.."
step_started=$SECONDS
step() {
  if [ "${step_no:-0}" -gt 0 ]; then echo "== setup: step $step_no done in $((SECONDS - step_started)) s"; fi
  step_no=$((${step_no:-0} + 1))
  step_started=$SECONDS
  echo "== setup: step $step_no of 4: $*"
}
step "the packages the project needs (scripts/deps.sh)"
bash scripts/deps.sh
step "configuring the build tree (build/)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
step "compiling with $(nproc) jobs (the longest step)"
cmake --build build -j"$(nproc)"
step "importing the art into build/art"
# A missing package file leaves its picture a placeholder (a warning), never a failed setup.
./build/tools/art_import --mapping assets/art/mapping.tsv --out build/art
echo "== setup: step $step_no done in $((SECONDS - step_started)) s; finished in $SECONDS s"
if [ "${1:-}" = "--run" ]; then
  shift
  echo "== setup: starting the game"
  exec ./build/app/autobattle "$@"
fi
