#!/usr/bin/env bash
# scripts/run as a new user meets it: it says what it is doing while it builds and once the
# window is up, and hands Velmora a runtime folder where the session has none, so that Qt
# does not warn about it as if something were wrong. Against stand-ins for the package set-up,
# cmake and Velmora.
# Usage: run_script_test.sh SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/checks.sh"
source "$(dirname "$0")/scriptsandbox.sh"
make_sandbox "$1" run
standin bin/cmake
# Velmora's stand-in notes the runtime folder it was given and that folder's permissions.
standin build/release/app/velmora \
  "echo \"runtime \$XDG_RUNTIME_DIR \$(stat -c %a \"\$XDG_RUNTIME_DIR\" 2>&1)\" >>'$sandbox/calls'"
mkdir -p "$sandbox/tmp" "$sandbox/session"
chmod 755 "$sandbox/session"
user=$(id -un)
build="scripts/setup ;bin/cmake --preset release;bin/cmake --build --preset release"

# DISPLAY | XDG_RUNTIME_DIR | what ran, and the runtime folder Velmora was given | status
cases=(
  ":99||$build;build/release/app/velmora ;runtime $sandbox/tmp/runtime-$user 700|0"
  ":99|$sandbox/session|$build;build/release/app/velmora ;runtime $sandbox/session 755|0"
  "||$build|1"
)
for case in "${cases[@]}"; do
  IFS='|' read -r display runtime expected expected_status <<<"$case"
  what="scripts/run with DISPLAY '$display' and XDG_RUNTIME_DIR '$runtime'"
  DISPLAY=$display WAYLAND_DISPLAY='' QT_QPA_PLATFORM='' XDG_RUNTIME_DIR=$runtime TMPDIR=$sandbox/tmp \
    run_script run
  expect_equal "$what: status" "$expected_status" "$status"
  expect_equal "$what: what ran" "$expected" "$(paste -sd';' <<<"$calls")"
  grep -qF "building Velmora in build/release: about 3 minutes" <<<"$output" \
    || fail "$what does not say it is building: $output"
  if [ "$expected_status" -eq 0 ]; then
    grep -qF "Velmora is running; close its window to end." <<<"$output" \
      || fail "$what does not say Velmora is running: $output"
  else
    grep -qF "xvfb-run -a scripts/run" <<<"$output" || fail "$what does not say how to run without a display: $output"
  fi
done
finish
