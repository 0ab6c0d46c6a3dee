#!/usr/bin/env bash
# Velmora as a screen reader such as Orca sees it: the real program with an accessibility bus
# of its own (with_accessibility_bus.sh), read and driven through AT-SPI by atspi_check.py.
# Usage: atspi_test.sh path/to/velmora
set -euo pipefail

if [ "${1:-}" != --inside ]; then
    velmora=$(realpath "$1")
    exec "$(dirname "$0")/../with_accessibility_bus.sh" "$(realpath "$0")" --inside "$velmora"
fi
velmora=$2
check=$(dirname "$(realpath "$0")")/atspi_check.py
work=$(mktemp -d)
cd "$work"
velmora_pid=
stop() {
    [ -z "$velmora_pid" ] || kill "$velmora_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap stop EXIT

"$velmora" >"$work/velmora.log" 2>&1 &
velmora_pid=$!
# pyatspi is Debian's, for Debian's own Python.
/usr/bin/python3 "$check" || { echo "velmora's output:"; cat "$work/velmora.log"; exit 1; }
