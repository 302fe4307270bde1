#!/usr/bin/env bash
# Writes the module table of docs/architecture.md from the include rules
# (tests/layers/layers.txt): the text between the two "module table" markers
# is replaced by what `layers_table` prints. A test
# (ModuleTable.TheArchitectureDocShowsTheRules) fails while the doc differs.
#
#   bash tests/layers/module_table.sh [path of layers_table]   (default: build/tools/)
set -euo pipefail
cd "$(dirname "$0")/../.."
program=${1:-build/tools/layers_table}
rules=tests/layers/layers.txt
doc=docs/architecture.md
begin='<!-- module table: begin'
end='<!-- module table: end -->'
[ -x "$program" ] || {
  echo "no program at $program: build it first (cmake --build build --target layers_table)" >&2
  exit 1
}
grep -q "^$begin" "$doc" && grep -q "^$end" "$doc" || {
  echo "$doc has no module-table markers" >&2
  exit 1
}
table=$(mktemp)
out=$(mktemp)
trap 'rm -f "$table" "$out"' EXIT
"$program" "$rules" >"$table"
awk -v begin="$begin" -v end="$end" -v table="$table" '
  index($0, begin) == 1 { print; while ((getline line < table) > 0) print line; skipping = 1; next }
  $0 == end { skipping = 0 }
  !skipping { print }
' "$doc" >"$out"
cp "$out" "$doc"
echo "wrote the module table of $doc ($(grep -c . "$table") lines)"
