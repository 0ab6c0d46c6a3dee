# Shared by the install and package tests: small checks that print what went wrong.
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# expect_equal WHAT EXPECTED ACTUAL
expect_equal() {
  [ "$2" = "$3" ] || fail "$1: expected '$2', got '$3'"
}

# The value of KEY in a .desktop file's main group.
desktop_value() {
  sed -n "s/^$2=//p" "$1" | sed -n 1p
}

# The installed files read from stdin (not from a pipe, which would lose the count), one relative path a line, against the list of files
# that Velmora installs.
expect_files() {
  local list=$1 difference
  if ! difference=$(diff <(sort "$list") <(sort)); then
    fail "installed files differ from $(basename "$list") (< missing, > not listed):"$'\n'"$difference"
  fi
}

finish() {
  [ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
}
