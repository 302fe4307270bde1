#!/usr/bin/env bash
# Whether every game command of the local server is sent by some test.
#
# CTest runs every test with AB_DEVSERVER_COMMAND_LOG=<log folder>; a server
# started by a test (in the test's own process or as the program) then writes
# down each command whose handler ran. Two CTest fixture steps around all the
# tests use this script:
#
#   exercised_commands.sh start <log folder>
#       before any test: empties the folder and notes which CTest run it
#       belongs to and whether that run selects a subset of the tests.
#   exercised_commands.sh check <log folder> <autobattle-devserver> <omissions file>
#       after every test: each command of `autobattle-devserver
#       --list-commands` must be in the log or on the omissions list (one
#       "name  reason" a line, # comments), and the list must name only
#       commands that exist and are not sent after all. A run that selected a
#       subset of the tests (ctest -R, -E, -L, -I, --rerun-failed, ...) cannot
#       tell, so the check is skipped (exit 77) with a message saying why.
set -euo pipefail

skip() {
  echo "SKIPPED: $*"
  exit 77
}

# The arguments of the CTest run this script was started by (its parent).
ctest_args() {
  [ -r "/proc/$PPID/cmdline" ] || return 1
  tr '\0' '\n' <"/proc/$PPID/cmdline"
}

# The first argument of the run that limits which tests run, if any.
selecting_arg() {
  local first=1 a
  while IFS= read -r a; do
    if [ "$first" = 1 ]; then
      first=0
      continue
    fi
    case "$a" in
      -R* | -E* | -L* | -I* | -U* | -N* | -FA* | -FS* | -FC* | --tests-regex* | --exclude-regex* | \
        --label-regex* | --label-exclude* | --tests-information* | --union* | --rerun-failed* | \
        --fixture-exclude* | --tests-from-file* | --exclude-from-file* | --show-only* | \
        --stop-on-failure* | --stop-time*)
        echo "$a"
        return
        ;;
    esac
  done
}

start() {
  local dir=$1
  rm -rf "$dir"
  mkdir -p "$dir"
  local run="unknown" selecting=""
  if args=$(ctest_args) && [ "$(basename "$(printf '%s\n' "$args" | head -n1)")" = ctest ]; then
    run=$PPID
    selecting=$(printf '%s\n' "$args" | selecting_arg)
  fi
  printf '%s\n%s\n' "$run" "$selecting" >"$dir/run"
  echo "command log: $dir (run $run${selecting:+, selected by $selecting})"
}

check() {
  local dir=$1 program=$2 omissions=$3
  [ -f "$dir/run" ] || skip "no command log at $dir: the start step did not run"
  local run selecting
  run=$(sed -n 1p "$dir/run")
  selecting=$(sed -n 2p "$dir/run")
  [ "$run" != unknown ] || skip "the tests did not run under ctest, so it is not known whether all of them ran"
  [ "$run" = "$PPID" ] || skip "the command log at $dir belongs to another ctest run"
  [ -z "$selecting" ] || skip "this ctest run selects tests ($selecting); only a run of every test can tell which commands no test sends"

  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  "$program" --list-commands | cut -f1 | sort -u >"$tmp/registered"
  [ -s "$tmp/registered" ] || {
    echo "FAILED: $program --list-commands listed no command"
    exit 1
  }
  find "$dir" -maxdepth 1 -name 'commands-*.log' -exec cat {} + | sort -u >"$tmp/sent"
  local bad=0
  : >"$tmp/omitted"
  while IFS= read -r line || [ -n "$line" ]; do
    line=${line%%#*}
    read -r name reason <<<"$line" || true
    [ -n "${name:-}" ] || continue
    if [ -z "${reason:-}" ]; then
      echo "FAILED: $omissions: $name is listed without a reason"
      bad=1
    fi
    echo "$name" >>"$tmp/omitted"
  done <"$omissions"
  sort -u -o "$tmp/omitted" "$tmp/omitted"

  local name
  for name in $(comm -23 "$tmp/registered" "$tmp/sent" | comm -23 - "$tmp/omitted"); do
    echo "FAILED: no test sends the command $name (add a test that sends it, or list it in $omissions with a reason)"
    bad=1
  done
  for name in $(comm -13 "$tmp/registered" "$tmp/omitted"); do
    echo "FAILED: $omissions lists $name, which the server does not have"
    bad=1
  done
  for name in $(comm -12 "$tmp/omitted" "$tmp/sent"); do
    echo "FAILED: $omissions lists $name, but a test sends it: take it off the list"
    bad=1
  done
  if [ "$bad" != 0 ]; then
    echo "(A test that failed or stopped early in this run may be why a command was not sent.)"
    exit 1
  fi
  echo "every command is sent by a test: $(wc -l <"$tmp/sent") sent, $(wc -l <"$tmp/omitted") omitted, of $(wc -l <"$tmp/registered")"
}

case "${1:-}" in
  start) start "$2" ;;
  check) check "$2" "$3" "$4" ;;
  *)
    echo "usage: $0 start <log folder> | check <log folder> <autobattle-devserver> <omissions file>" >&2
    exit 2
    ;;
esac
