#!/usr/bin/env bash
# Starts the real velmora on Wayland, with Qt's Wayland platform, under weston's headless
# backend (a compositor without a screen), and waits until its window is mapped: the
# protocol log (WAYLAND_DEBUG) shows the toplevel with Velmora's caption acknowledging its
# first configure and its surface committing a buffer.
# Usage: velmora_wayland_smoke_test.sh path/to/velmora
set -euo pipefail
velmora=$(realpath "$1")
caption="Determine calibration for INA226 using PICO -W/PICO 2W and Webmite software"
command -v weston >/dev/null || { echo "weston is not installed (scripts/setup test installs it)"; exit 1; }

work=$(mktemp -d)
compositor= program=
stop() {
  for pid in $program $compositor; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap stop EXIT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"
unset DISPLAY
socket=velmora-smoke

weston --no-config --backend=headless-backend.so --socket="$socket" --idle-time=0 >"$work/weston.log" 2>&1 &
compositor=$!
for _ in $(seq 200); do
  [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
  kill -0 "$compositor" 2>/dev/null || { echo "weston ended early:"; cat "$work/weston.log"; exit 1; }
  sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || { echo "weston opened no socket:"; cat "$work/weston.log"; exit 1; }

log=$work/velmora.log
(cd "$work" && QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=$socket WAYLAND_DEBUG=1 exec "$velmora") >"$log" 2>&1 &
program=$!

# The objects behind the window with Velmora's caption, from the requests that made them:
# get_xdg_surface(new id xdg_surface@S, wl_surface@W), then S.get_toplevel(new id xdg_toplevel@T).
mapped() {
  local toplevel xdg_surface wl_surface
  toplevel=$(grep -F ".set_title(\"$caption\")" "$log" | grep -o 'xdg_toplevel@[0-9]*' | sed -n 1p)
  [ -n "$toplevel" ] || return 1
  xdg_surface=$(grep -o "xdg_surface@[0-9]*\.get_toplevel(new id $toplevel)" "$log" | sed -n 1p | cut -d. -f1)
  wl_surface=$(grep -o "get_xdg_surface(new id $xdg_surface, wl_surface@[0-9]*)" "$log" | sed -n 1p | grep -o 'wl_surface@[0-9]*')
  [ -n "$wl_surface" ] || return 1
  sed -n "/$xdg_surface\.ack_configure(/,\$p" "$log" | grep -A 20 -F "$wl_surface.attach(wl_buffer@" | grep -F "$wl_surface.commit()" >/dev/null
}

# Generous: a sanitized build on a busy machine can take many seconds to show its window.
deadline=$((SECONDS + 60))
while [ "$SECONDS" -lt "$deadline" ]; do
  mapped && { echo "velmora's window is mapped on Wayland"; exit 0; }
  kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done
echo "velmora's window was not mapped on Wayland; the end of its log:"
tail -n 30 "$log"
exit 1
