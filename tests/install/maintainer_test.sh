#!/usr/bin/env bash
# A Debian package maintainer who cannot be is refused when the build is configured, before
# anything is looked for or built, with the reason; so is none when the package preset asks
# for one.
# Usage: maintainer_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source=$1 work=$2
source "$(dirname "$0")/checks.sh"

# maintainer | required | what the message must say
cases=(
  "Ann Smith|OFF|not a name followed by an address"
  "ann@velmora-packaging.org|OFF|not a name followed by an address"
  "Ann Smith <ann@example.org>|OFF|in example.org, a name reserved for examples and tests"
  "Velmora maintainers <maintainers@users.noreply.example>|OFF|in example, a name reserved for examples and tests"
  "Ann Smith <ann@host.invalid>|OFF|in invalid, a name reserved"
  "Ann Smith <ann@localhost>|OFF|not a name followed by an address"
  "|ON|has none"
)
for case in "${cases[@]}"; do
  IFS='|' read -r maintainer required reason <<<"$case"
  rm -rf "$work"
  if cmake -S "$source" -B "$work" -DVELMORA_MAINTAINER="$maintainer" -DVELMORA_MAINTAINER_REQUIRED="$required" \
       >"$work.log" 2>&1; then
    fail "configuring accepted the maintainer '$maintainer'"
    continue
  fi
  # CMake wraps the message's lines: compare it as one line.
  message=$(tr -s ' \n' ' ' <"$work.log")
  grep -qF "needs its maintainer" <<<"$message" && grep -qF "$reason" <<<"$message" \
    || fail "refusing '$maintainer' does not say '$reason': $(cat "$work.log")"
  ! grep -q "compiler identification" "$work.log" || fail "'$maintainer' was refused only after the compiler checks"
done
rm -rf "$work" "$work.log"
finish
