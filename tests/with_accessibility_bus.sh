#!/usr/bin/env bash
# Runs a command where screen readers such as Orca find programs: under a virtual X server of
# its own (Qt's xcb platform), with a session bus and an accessibility bus of its own, and Qt's
# accessibility bridge always on, so the toolkit reports accessibility events whether or not
# a reader listens. Offscreen, Qt reports none.
# Usage: with_accessibility_bus.sh COMMAND [ARGS...]
set -euo pipefail

if [ "${1:-}" != --on-bus ]; then
    exec "$(dirname "$(realpath "$0")")/run_in_xvfb.sh" "$(realpath "$0")" --on-bus "$@"
fi
shift
work=$(mktemp -d)
chmod 700 "$work"
bus_pid=
launcher_pid=
stop() {
    [ -z "$launcher_pid" ] || kill "$launcher_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    [ -z "$bus_pid" ] || kill "$bus_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap stop EXIT

export XDG_RUNTIME_DIR=$work
# Printed only once the bus accepts connections.
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/address" 4>"$work/pid" 2>"$work/bus.log"
bus_pid=$(cat "$work/pid")
DBUS_SESSION_BUS_ADDRESS=$(cat "$work/address")
export DBUS_SESSION_BUS_ADDRESS
/usr/libexec/at-spi-bus-launcher --launch-immediately 2>"$work/launcher.log" &
launcher_pid=$!
# Qt asks for the accessibility bus once, at start: a program started before the launcher
# owns its name stays unseen by screen readers, as happened on a loaded machine.
for _ in $(seq 200); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep 'boolean true' >/dev/null && break
    sleep 0.1
done

export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
status=0
"$@" || status=$?
exit $status
