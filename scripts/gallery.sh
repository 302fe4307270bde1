#!/usr/bin/env bash
# A gallery of the whole game: a screenshot of every registered screen and
# dialog, filled with what demo-multi's mage has on the bundled local server
# (taken by the filled layout check, tests/shell/filled_walk_test.cpp), each
# named after its screen or dialog, and contact-sheet.png of them all (with
# contact-sheet-small.png, the same at half the size), into DIR.
#   bash scripts/gallery.sh DIR            (the build tree: build, or BUILD_DIR)
# The art is imported into the build tree first when it is not there yet.
# With DOCS=1 the small sheet also becomes docs/images/contact-sheet.png.
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: bash scripts/gallery.sh DIR" >&2
  exit 2
fi
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
mkdir -p "$1"
out="$(cd "$1" && pwd)"
if [ ! -x "$build/tests/test_shell" ] || [ ! -x "$build/tools/art_import" ]; then
  cmake --build "$build" -j3 --target test_shell art_import
fi
if [ ! -f "$build/art/credits.txt" ]; then
  "./$build/tools/art_import" --mapping assets/art/mapping.tsv --out "$build/art" > "$build/art-import.log" 2>&1 ||
    { echo "gallery: the art import failed (see $build/art-import.log)" >&2; exit 1; }
fi
rm -f "$out"/*.png
# The walk fails on a layout fault it finds; the pictures are written either way.
status=0
AB_GALLERY_DIR="$out" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "./$build/tests/test_shell" --gtest_filter='Shapes/FilledWalk.*design' > "$out/walk.log" 2>&1 || status=$?
shots=$(find "$out" -maxdepth 1 -name '*.png' ! -name 'contact-sheet*.png' | wc -l)
if [ ! -f "$out/contact-sheet.png" ] || [ "$shots" -eq 0 ]; then
  echo "gallery: no pictures were written (see $out/walk.log)" >&2
  exit 1
fi
echo "gallery: $shots screens and dialogs and contact-sheet.png in $out"
if [ "${DOCS:-0}" = 1 ]; then
  cp "$out/contact-sheet-small.png" docs/images/contact-sheet.png
  echo "gallery: docs/images/contact-sheet.png written"
fi
if [ "$status" -ne 0 ]; then
  echo "gallery: the filled layout check found faults (see $out/walk.log)" >&2
fi
exit "$status"
