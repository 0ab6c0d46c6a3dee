#!/usr/bin/env bash
# Runs scripts/setup against a pretend package manager: stand-ins for dpkg-query and apt-get
# on the PATH, and, in a mount namespace of the test's own, empty folders over the package
# manager's lock folders, so that the test can hold its lock as unattended upgrades would.
# Checks which packages each group asks for, that packages with pending triggers count as
# installed, and that setup waits for a held lock, within its bound.
# Usage: setup_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
namespace=$(readlink /proc/self/ns/mnt)
if [ -z "${SETUP_TEST_OUTER_NAMESPACE:-}" ]; then
  unshare --map-root-user --mount true 2>/dev/null || { echo "no user namespaces here: not run"; exit 77; }
  SETUP_TEST_OUTER_NAMESPACE=$namespace exec unshare --map-root-user --mount "$0" "$@"
fi
# The folders below are mounted over only in the namespace made above, never the machine's.
if [ "$SETUP_TEST_OUTER_NAMESPACE" = "$namespace" ]; then
  echo "setup_test.sh: not in a mount namespace of its own; nothing mounted" >&2
  exit 1
fi
source "$(dirname "$0")/checks.sh"

work=$(mktemp -d)
holder=
trap '[ -z "$holder" ] || kill "$holder" 2>/dev/null || true; rm -rf "$work"' EXIT
for folder in /var/lib/dpkg /var/lib/apt/lists /var/cache/apt/archives; do
  mkdir -p "$work/root$folder"
  mount --bind "$work/root$folder" "$folder"
done
touch /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock

mkdir "$work/bin"
# dpkg-query -W -f=FORMAT PACKAGE... answers "PACKAGE STATUS" for every package but those in
# MISSING: once, or once for each architecture in ARCHITECTURES (":amd64 :arm64"), as dpkg
# does for a package that several architectures share.
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/bash
shift 2
for package in "$@"; do
  case " $MISSING " in *" $package "*) continue ;; esac
  for architecture in ${ARCHITECTURES:-""}; do echo "$package$architecture $STATUS"; done
done
STUB
# apt-get notes its arguments, and whether the test's lock was still held.
cat >"$work/bin/apt-get" <<STUB
#!/bin/sh
echo "\$*" >>"$work/apt.log"
[ ! -e "$work/holding" ] || echo "called while the lock was held" >>"$work/apt.log"
STUB
chmod +x "$work/bin/"*
export PATH=$work/bin:$PATH

# run_setup STATUS MISSING [GROUP...]: scripts/setup's output in $output, its status in $status.
run_setup() {
  local answer=$1 missing=$2
  shift 2
  rm -f "$work/apt.log"
  status=0
  output=$(STATUS=$answer MISSING=$missing "$source_dir/scripts/setup" "$@" 2>&1) || status=$?
}

# The packages that the last run asked apt-get to install, one a line.
installed_packages() {
  sed -n 's/^.*install -y --no-install-recommends //p' "$work/apt.log" 2>/dev/null | tr ' ' '\n'
}

# expect_asked GROUP WANTED UNWANTED: with nothing installed, scripts/setup GROUP asks for
# every package in WANTED and none in UNWANTED.
expect_asked() {
  local group=$1 command="scripts/setup${1:+ $1}" package
  run_setup not-installed "" $group
  expect_equal "$command: status" 0 "$status"
  for package in $2; do
    installed_packages | grep -xF "$package" >/dev/null || fail "$command does not install $package"
  done
  for package in $3; do
    installed_packages | grep -xF "$package" >/dev/null && fail "$command installs $package"
  done
  return 0
}
build_and_run="cmake g++ qt6-base-dev fp-utils-3.2.2 libmspack-dev xvfb"
packaging="dpkg-dev file"
testing="clang llvm valgrind libgtest-dev libbenchmark-dev xdotool imagemagick weston qt6-wayland"
expect_asked "" "$build_and_run" "$packaging $testing"
expect_asked package "$build_and_run $packaging" "$testing"
expect_asked test "$build_and_run $packaging $testing" ""
# Serving the page needs no browser; testing it does.
building_the_page="emscripten node-acorn nodejs"
browser="chromium chromium-driver python3-selenium"
expect_asked web "$building_the_page $build_and_run" "$browser $testing"
expect_asked web-test "$building_the_page $browser" "$testing"

run_setup installed "" nonsense
expect_equal "an unknown group: status" 2 "$status"

# expect_no_apt CASE: the last run did not need apt-get.
expect_no_apt() {
  expect_equal "$1: status" 0 "$status"
  [ ! -e "$work/apt.log" ] || fail "$1, yet apt-get ran: $(cat "$work/apt.log")"
}
for answer in triggers-pending triggers-awaited; do
  run_setup "$answer" "" test
  expect_no_apt "every package $answer"
done

native=:$(dpkg --print-architecture)
ARCHITECTURES="$native" run_setup installed "" test
expect_no_apt "every package named with the machine's architecture"
ARCHITECTURES=":arm64 $native" run_setup installed "" test
expect_no_apt "every package installed for the machine's architecture and another"
ARCHITECTURES=":arm64" run_setup installed ""
for package in $build_and_run; do
  installed_packages | grep -xF "$package" >/dev/null || fail "$package installed for another architecture only, yet not asked for"
done

# hold_lock SECONDS: holds dpkg's front-end lock as apt does (fcntl), in the background.
hold_lock() {
  python3 -c 'import fcntl, os, sys, time
lock = open("/var/lib/dpkg/lock-frontend", "w")
fcntl.lockf(lock, fcntl.LOCK_EX)
open(sys.argv[2], "w").close()
time.sleep(float(sys.argv[1]))
os.remove(sys.argv[2])' "$1" "$work/holding" &
  holder=$!
  for _ in $(seq 100); do [ -e "$work/holding" ] && return; sleep 0.1; done
  fail "the test could not take the lock"
}

hold_lock 3
run_setup installed cmake
expect_equal "lock held for a while: status" 0 "$status"
grep -q "The package manager is busy, held by process $holder (python3): waiting" <<<"$output" \
  || fail "lock held for a while: no word of waiting for process $holder in:"$'\n'"$output"
grep -qx "update" "$work/apt.log" || fail "lock held for a while: no apt-get update"
expect_equal "lock held for a while: installed" cmake "$(installed_packages)"
grep -q "while the lock was held" "$work/apt.log" && fail "apt-get ran while the lock was held"
wait "$holder"

hold_lock 30
VELMORA_SETUP_LOCK_WAIT=2 run_setup installed cmake
expect_equal "lock held past the bound: status" 1 "$status"
grep -q "still busy after 2 s, held by process $holder" <<<"$output" \
  || fail "lock held past the bound: no word of giving up in:"$'\n'"$output"
[ ! -e "$work/apt.log" ] || fail "lock held past the bound, yet apt-get ran: $(cat "$work/apt.log")"

finish
