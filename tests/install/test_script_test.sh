#!/usr/bin/env bash
# scripts/test says what the whole run will do to the machine; on a terminal it then asks
# before it installs anything, and --yes or no terminal (CI) lets it go straight on. The
# quick loop never asks. Against a stand-in scripts/setup that ends the run where it would
# first install.
# Usage: test_script_test.sh SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/checks.sh"
source "$(dirname "$0")/scriptsandbox.sh"
make_sandbox "$1" test
standin scripts/setup 'exit 3'

# terminal input ("-" for no terminal) | arguments | asks | goes on to install
cases=(
  "-||no|yes"
  "y\n||yes|yes"
  "yes\n||yes|yes"
  "n\n||yes|no"
  "\n||yes|no"
  "\x04||yes|no"
  "-|--yes|no|yes"
  "\n|--yes|no|yes"
  "\n|--quick|no|yes"
)
for case in "${cases[@]}"; do
  IFS='|' read -r input arguments asks goes_on <<<"$case"
  read -ra arguments <<<"$arguments"
  what="scripts/test ${arguments[*]} with $([ "$input" = - ] && echo "no terminal" || echo "'$input' typed")"
  if [ "$input" = - ]; then
    run_script test "${arguments[@]}"
  else
    run_script --terminal "$input" test "${arguments[@]}"
  fi
  if [ "$asks" = yes ]; then
    grep -qF "Go on? [y/N]" <<<"$output" || fail "$what did not ask: $output"
  else
    grep -qF "Go on?" <<<"$output" && fail "$what asked: $output"
  fi
  if [ "$goes_on" = yes ]; then
    expect_equal "$what: what it ran" "scripts/setup test" "$calls"
    expect_equal "$what: status (the stand-in's)" 3 "$status"
  else
    expect_equal "$what: what it ran" "" "$calls"
    expect_equal "$what: status" 1 "$status"
    grep -qF "nothing done" <<<"$output" || fail "$what does not say it did nothing: $output"
  fi
  # The whole run says first what it will do to the machine.
  if [[ " ${arguments[*]} " != *" --quick "* ]]; then
    grep -qF "dpkg --add-architecture arm64" <<<"$output" || fail "$what does not say it adds arm64: $output"
  fi
done

run_script test --fast
expect_equal "an unknown option: status" 2 "$status"
expect_equal "an unknown option: what it ran" "" "$calls"
finish
