#!/usr/bin/env bash
# Holds velmora-cli's man page to the program: each command that --help lists, and each
# subcommand that a command's --help lists (as "chip read"), has its own section, which
# documents exactly the options that its --help lists and the keys of its results in the
# order its --help gives them; the global options likewise. Only --help itself is left out
# of the comparison.
# Usage: manpage_test.sh VELMORA_CLI MAN_PAGE
set -euo pipefail
cli=$1 page=$2
source "$(dirname "$0")/checks.sh"

# Long option names in --help output, without the leading dashes.
help_options() {
  sed -nE 's/^  (-[a-zA-Z], )?--([a-z][a-z-]*).*/\2/p' | grep -vx 'help' | sort -u
}

# The page's text under the heading line HEADING up to the next heading, hyphens unescaped.
section() {
  sed 's/\\-/-/g' "$page" | awk -v heading="$1" '$0 == heading { on = 1; next } on && /^\.S[HS] / { on = 0 } on'
}

# Long option names that a section of the page mentions.
page_options() {
  grep -oE -- '--[a-z][a-z-]*' | sed 's/^--//' | grep -vx 'help' | sort -u || true
}

# Result keys that a command's --help lists, one a line, in order.
help_keys() {
  sed -n 's/^Results, in order: //p' | tr -d ' ' | tr ',' '\n'
}

# Result keys that a section of the page documents: a ".B key" item of a ".TP" list.
page_keys() {
  awk 'previous == ".TP" && /^\.B [a-z_]+$/ { print $2 } { previous = $0 }'
}

top_help=$("$cli" --help)
expect_equal "global options" "$(help_options <<<"$top_help")" "$(section '.SH GLOBAL OPTIONS' | page_options)"

# The first word of each line that indents an entry under HEADING, up to a blank line.
listed() {
  sed -n "/^$1:/,/^\$/p" | awk 'NR > 1 && /^  [a-z]/ { print $1 }'
}

commands=$(listed Commands <<<"$top_help")
[ -n "$commands" ] || fail "velmora-cli --help lists no commands"
for command in $commands; do
  for subcommand in $("$cli" "$command" --help | listed Subcommands); do
    commands+=$'\n'"$command $subcommand"
  done
done
commands=$(sort <<<"$commands")
documented=$(sed 's/\\-/-/g' "$page" | sed -n 's/^\.SS //p' | sort)
expect_equal "commands with a section" "$commands" "$documented"

while read -r command; do
  # shellcheck disable=SC2086 # a subcommand is two words
  command_help=$("$cli" $command --help </dev/null)
  expect_equal "options of $command" "$(help_options <<<"$command_help")" "$(section ".SS $command" | page_options)"
  expect_equal "result keys of $command" "$(help_keys <<<"$command_help")" "$(section ".SS $command" | page_keys)"
done <<<"$commands"

finish
