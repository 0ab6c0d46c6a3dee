#!/usr/bin/env bash
# groff formats each manual page without a warning (unknown macros, bad escapes, lines it
# cannot fit). Usage: groff_test.sh PAGE...
set -euo pipefail
source "$(dirname "$0")/checks.sh"
export LC_ALL=C.UTF-8

for page in "$@"; do
  warnings=$(groff -man -ww -z "$page" 2>&1) || true
  [ -z "$warnings" ] || fail "groff warns about $page:"$'\n'"$warnings"
done

finish
