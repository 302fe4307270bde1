#!/usr/bin/env bash
# Installs the build tree into a temporary prefix (`cmake --install`) and runs
# the installed program headless from another folder, through the login to the
# main screen: it must find its resources and art beside itself.
#   install_test.sh BUILD_DIR SCRIPT
set -euo pipefail
build="$1"
script="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/ab_install_XXXXXX")"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install failed"; }
for f in bin/autobattle share/autobattle/assets/src/cfg/cfg.json share/autobattle/assets/res/ui \
         share/autobattle/art/credits.txt share/autobattle/art/credits.json share/autobattle/art/res/icon/autobattle.png \
         share/applications/autobattle.desktop share/icons/hicolor/128x128/apps/autobattle.png; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
[ -x "$prefix/bin/autobattle" ] || fail "bin/autobattle is not executable"
grep -q '^Exec=autobattle$' "$prefix/share/applications/autobattle.desktop" || fail "the desktop entry starts no autobattle"
grep -q '^Icon=autobattle$' "$prefix/share/applications/autobattle.desktop" || fail "the desktop entry names no icon"

# Moved after installing, and run from an unrelated folder: everything is found relative to the program.
mv "$prefix" "$work/moved"
prefix="$work/moved"
mkdir "$work/elsewhere"
cd "$work/elsewhere"
help="$("$prefix/bin/autobattle" --help)"
grep -q "(default $prefix/share/autobattle/assets)" <<<"$help" || fail "the resource root's default is not the installed one: $(grep -- --assets <<<"$help")"
grep -q "(default $prefix/share/autobattle/art)" <<<"$help" || fail "the art's default is not the installed one"
rc=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 200 "$prefix/bin/autobattle" --headless --fast \
  --data-dir "$work/data" --script "$script" >"$work/run.log" 2>&1 || rc=$?
if [ "$rc" -ne 0 ]; then
  tail -30 "$work/run.log"
  fail "the installed program's scripted run ended with exit code $rc"
fi
grep -q "imported art: $prefix/share/autobattle/art" "$work/run.log" || fail "the installed art was not used"
[ -s "$work/elsewhere/main.png" ] || fail "no screenshot of the main screen"
echo "install test: installed into a prefix, moved, and ran from $work/elsewhere to the main screen"
