#!/usr/bin/env bash
# Writes the command tables of docs/devserver.md from the server's own table:
# the text between the two "command tables" markers is replaced by
# `autobattle-devserver --list-commands=markdown`. A test
# (DevServerDocs.CommandTablesAreTheServers) fails while the doc differs.
#
#   bash devserver/command_docs.sh [path of autobattle-devserver]   (default: build/devserver/)
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/devserver/autobattle-devserver}
doc=docs/devserver.md
begin='<!-- command tables: begin'
end='<!-- command tables: end -->'
[ -x "$program" ] || {
  echo "no program at $program: build it first (cmake --build build --target autobattle-devserver)" >&2
  exit 1
}
grep -q "^$begin" "$doc" && grep -q "^$end" "$doc" || {
  echo "$doc has no command-table markers" >&2
  exit 1
}
tables=$(mktemp)
out=$(mktemp)
trap 'rm -f "$tables" "$out"' EXIT
"$program" --list-commands=markdown >"$tables"
awk -v begin="$begin" -v end="$end" -v tables="$tables" '
  index($0, begin) == 1 { print; while ((getline line < tables) > 0) print line; skipping = 1; next }
  $0 == end { skipping = 0 }
  !skipping { print }
' "$doc" >"$out"
cp "$out" "$doc"
echo "wrote the command tables of $doc ($(grep -c . "$tables") lines)"
