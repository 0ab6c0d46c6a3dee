#!/usr/bin/env bash
# The real velmora under a virtual X server: it starts without the serial port and network
# libraries, and the Chip menu's first entry loads the chip window's module from beside the
# program, which brings them. Usage: velmora_chipmodule_test.sh path/to/velmora
set -euo pipefail

caption="Determine calibration for INA226 using PICO -W/PICO 2W and Webmite software"
chipCaption="Velmora: the chip"
linkLibraries='libQt6SerialPort|libQt6Network'

if [ "${1:-}" != --inside ]; then
    velmora=$(realpath "$1")
    exec "$(dirname "$0")/../run_in_xvfb.sh" "$0" --inside "$velmora"
fi
velmora=$2
module="$(dirname "$velmora")/velmora-chip.so"
[ -f "$module" ] || { echo "no module beside the program: $module"; exit 1; }
if ldd "$velmora" | grep -E "$linkLibraries"; then
    echo "velmora links the serial port or network library itself"
    exit 1
fi
# Not grep -q: it stops at the first match, and under pipefail ldd's broken pipe then fails a
# module that is right.
ldd "$module" | grep libQt6SerialPort >/dev/null || { echo "the module does not bring Qt SerialPort"; exit 1; }

work=$(mktemp -d)
cd "$work"
"$velmora" >"$work/velmora.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

# Waits for a viewable window with this title; its id.
viewable() {
    for _ in $(seq 400); do
        if xwininfo -name "$1" >"$work/window.txt" 2>/dev/null \
            && grep -q 'Map State: IsViewable' "$work/window.txt"; then
            awk '/Window id:/ { print $4 }' "$work/window.txt"
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || { echo "velmora ended early:" >&2; cat "$work/velmora.log" >&2; exit 1; }
        sleep 0.1
    done
    echo "no window '$1' appeared" >&2
    cat "$work/velmora.log" >&2
    return 1
}

main=$(viewable "$caption")
status=0
if grep -E "$linkLibraries|velmora-chip" "/proc/$pid/maps"; then
    echo "the serial port, network or chip module loaded at start-up"
    status=1
fi

# Nothing focuses a new window under Xvfb without a window manager: focus it, then Alt+C
# opens the Chip menu and W its chip window entry.
xdotool windowfocus --sync "$main"
xdotool key --window "$main" alt+c
sleep 0.5
xdotool key w
viewable "$chipCaption" >/dev/null || exit 1
grep -q "$module" "/proc/$pid/maps" || { echo "the module was not loaded from beside the program"; status=1; }
grep -q libQt6SerialPort "/proc/$pid/maps" || { echo "Qt SerialPort did not come with the module"; status=1; }
exit $status
