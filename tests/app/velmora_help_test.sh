#!/usr/bin/env bash
# velmora --help and --version are answered where no window can be shown: on standard output,
# status 0, with no display named; an argument after them is a usage error (status 2), and an
# output that cannot be written a failure (status 1).
# Usage: velmora_help_test.sh VELMORA
set -euo pipefail
velmora=$1
source "$(dirname "$0")/../install/checks.sh"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

# expect_run CASE STATUS FIRST-LINE-OUT ERRORS ARGUMENT...; REDIRECT replaces standard output
expect_run() {
  local case=$1 status=$2 out=$3 err=$4 actual=0 errors
  shift 4
  errors=$(mktemp)
  output=$(eval "\"\$velmora\" \"\$@\" ${REDIRECT:-}" 2>"$errors" </dev/null) || actual=$?
  expect_equal "$case: exit status" "$status" "$actual"
  expect_equal "$case: output" "$out" "$(head -n 1 <<<"$output")"
  expect_equal "$case: errors" "$err" "$(cat "$errors")"
  rm -f "$errors"
}

expect_run "--help" 0 "Usage: velmora [--help | --version]" "" --help
expect_run "-h" 0 "Usage: velmora [--help | --version]" "" -h
expect_run "--version" 0 "velmora 1.0.0.0" "" --version
expect_run "-v" 0 "velmora 1.0.0.0" "" -v
expect_run "--version extra" 2 "" "velmora: unexpected argument 'extra'"$'\n'"Try 'velmora --help'." --version extra
expect_run "--help --version" 2 "" "velmora: unexpected argument '--version'"$'\n'"Try 'velmora --help'." --help --version
REDIRECT=">/dev/full" expect_run "--version to a full disk" 1 "" \
  "velmora: cannot write to standard output: No space left on device" --version

finish
