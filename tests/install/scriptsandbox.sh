# Shared by the tests of the scripts a new user runs first (scripts/run, test, web): a copy of
# the scripts in a folder of the test's own, where stand-ins take the place of what they would
# install, build and start, each noting how it was called.

# make_sandbox SOURCE_DIR SCRIPT...: $sandbox, holding scripts/SCRIPT copied from SOURCE_DIR,
# a stand-in scripts/setup, and bin/ for stand-ins found on the PATH; removed on exit.
make_sandbox() {
  local source_dir=$1 script
  shift
  sandbox=$(mktemp -d)
  trap 'rm -rf "$sandbox"' EXIT
  mkdir -p "$sandbox/scripts" "$sandbox/bin"
  for script in "$@"; do cp "$source_dir/scripts/$script" "$sandbox/scripts/"; done
  standin scripts/setup
}

# standin FILE [COMMANDS]: a program at FILE, within the sandbox, that notes "FILE ARGUMENTS"
# as a line of $sandbox/calls and then runs the shell COMMANDS.
standin() {
  mkdir -p "$(dirname "$sandbox/$1")"
  printf '#!/bin/sh\necho "%s $*" >>"%s/calls"\n%s\n' "$1" "$sandbox" "${2:-}" >"$sandbox/$1"
  chmod +x "$sandbox/$1"
}

# run_script [--terminal INPUT] SCRIPT ARGUMENT...: runs the sandbox's scripts/SCRIPT with bin/
# first on the PATH, its input from nowhere or, with --terminal, from a pseudo-terminal that
# INPUT (escapes such as \n taken) is typed into, and its output to the same terminal. Sets
# $output (standard output and error), $status and $calls (the stand-ins' lines, in order).
run_script() {
  local terminal=false input=
  if [ "$1" = --terminal ]; then terminal=true input=$2; shift 2; fi
  local script=$sandbox/scripts/$1
  shift
  rm -f "$sandbox/calls"
  status=0
  if $terminal; then
    output=$(PATH=$sandbox/bin:$PATH /usr/bin/python3 -c '
import os, pty, select, subprocess, sys, time
master, slave = pty.openpty()
program = subprocess.Popen(sys.argv[2:], stdin=slave, stdout=slave, stderr=slave, start_new_session=True)
os.close(slave)
os.write(master, sys.argv[1].encode().decode("unicode_escape").encode())
shown, deadline = b"", time.monotonic() + 30
while time.monotonic() < deadline:
    if select.select([master], [], [], 0.5)[0]:
        try:
            chunk = os.read(master, 4096)
        except OSError:  # the program and its children have closed the terminal
            break
        if not chunk:
            break
        shown += chunk
try:
    program.wait(timeout=max(deadline - time.monotonic(), 1))
except subprocess.TimeoutExpired:
    program.kill()
    shown += b"\n(still running after 30 s: stopped)"
sys.stdout.write(shown.decode(errors="replace").replace("\r\n", "\n"))
sys.exit(program.wait())' "$input" "$script" "$@" 2>&1) || status=$?
  else
    output=$(PATH=$sandbox/bin:$PATH "$script" "$@" </dev/null 2>&1) || status=$?
  fi
  calls=$(cat "$sandbox/calls" 2>/dev/null || true)
}
