#!/usr/bin/env bash
# A Debian package maintainer who cannot be is refused when the build is configured, before
# anything is looked for or built, with the reason; so is none when the package preset asks
# for one. The maintainer comes from -DVELMORA_MAINTAINER or, without one, from the
# environment's VELMORA_MAINTAINER.
# Usage: maintainer_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source=$1 work=$2
source "$(dirname "$0")/checks.sh"

# configure OPTION ENVIRONMENT REQUIRED: configures $work (kept from the last call) with
# -DVELMORA_MAINTAINER=OPTION, or none when OPTION is "-", and VELMORA_MAINTAINER=ENVIRONMENT;
# fails when configuring succeeds. The message, as one line, is in $message.
configure() {
  local option=() status=0
  [ "$1" = - ] || option=(-DVELMORA_MAINTAINER="$1")
  VELMORA_MAINTAINER=$2 cmake -S "$source" -B "$work" "${option[@]}" -DVELMORA_MAINTAINER_REQUIRED="$3" \
    >"$work.log" 2>&1 || status=$?
  # CMake wraps the message's lines: compare it as one line.
  message=$(tr -s ' \n' ' ' <"$work.log")
  [ "$status" -ne 0 ]
}

# expect_refused WHAT REASON: the last configure refused, before the compiler checks, saying REASON.
expect_refused() {
  grep -qF "needs its maintainer" <<<"$message" && grep -qF "$2" <<<"$message" \
    || fail "refusing $1 does not say '$2': $(cat "$work.log")"
  ! grep -q "compiler identification" "$work.log" || fail "$1 was refused only after the compiler checks"
}

# option | environment | required | what the message must say
cases=(
  "Ann Smith||OFF|not a name followed by an address"
  "ann@velmora-packaging.org||OFF|not a name followed by an address"
  "Ann Smith <ann.smith>||OFF|its address, 'ann.smith', is not a mailbox name, an @ and a domain"
  "Your Name <your@address>||OFF|its address, your@address, names no domain that mail can reach"
  "Ann Smith <ann@example.org>||OFF|in example.org, a name reserved for examples and tests"
  "Velmora maintainers <maintainers@users.noreply.example>||OFF|in example, a name reserved for examples and tests"
  "Ann Smith <ann@host.invalid>||OFF|in invalid, a name reserved"
  "Ann Smith <ann@localhost>||OFF|in localhost, a name reserved"
  "||ON|has none"
  "-|Your Name <your@address>|OFF|its address, your@address, names no domain"
  "-|Ann Smith <ann@example.org>|ON|in example.org, a name reserved"
  "|Ann Smith <ann@example.org>|ON|in example.org, a name reserved"
  "Ann Smith <ann@host.invalid>|Bob Jones <bob@example.org>|OFF|'Ann Smith <ann@host.invalid>': its address is in invalid"
)
for case in "${cases[@]}"; do
  IFS='|' read -r option environment required reason <<<"$case"
  rm -rf "$work"
  what="the maintainer '$option' (environment '$environment')"
  if ! configure "$option" "$environment" "$required"; then
    fail "configuring accepted $what"
    continue
  fi
  expect_refused "$what" "$reason"
done

# A build folder configured again: a maintainer from the environment follows the environment,
# one given as an option stays while the environment changes.
# first option | first environment | then environment | the maintainer refused then
again=(
  "-|Ann Smith <ann@host.invalid>|Bob Jones <bob@example.org>|Bob Jones <bob@example.org>"
  "Ann Smith <ann@host.invalid>|-|Bob Jones <bob@example.org>|Ann Smith <ann@host.invalid>"
)
for case in "${again[@]}"; do
  IFS='|' read -r option environment later refused <<<"$case"
  rm -rf "$work"
  configure "$option" "${environment#-}" OFF || fail "configuring accepted '$option' (environment '$environment')"
  what="'$later' in the environment after '$option' (environment '$environment')"
  if ! configure - "$later" OFF; then
    fail "configuring accepted $what"
    continue
  fi
  expect_refused "$what" "has '$refused'"
done
rm -rf "$work" "$work.log"
finish
