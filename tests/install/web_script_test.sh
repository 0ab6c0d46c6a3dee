#!/usr/bin/env bash
# scripts/web serves the page on 127.0.0.1 unless --bind names another address; away from
# localhost it gives the addresses a phone on the network would open and says that offline
# use and installing as an app need HTTPS there. Serving asks scripts/setup for the web
# group only, which leaves the browser the tests drive out. Against stand-ins for the
# package set-up, the build, the server and the machine's addresses.
# Usage: web_script_test.sh SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/checks.sh"
source "$(dirname "$0")/scriptsandbox.sh"
make_sandbox "$1" web
standin bin/cmake
standin bin/emcmake
standin bin/python3
standin bin/hostname 'echo "192.0.2.7 fd00::7 "'
site=$sandbox/build/web
https="only over HTTPS"

# arguments | the server's arguments ("-" for no server) | addresses shown | says HTTPS is needed
cases=(
  "|-m http.server --bind 127.0.0.1 --directory $site 8714|http://127.0.0.1:8714/|no"
  "--port 9000|-m http.server --bind 127.0.0.1 --directory $site 9000|http://127.0.0.1:9000/|no"
  "--bind 0.0.0.0 --port 9000|-m http.server --bind 0.0.0.0 --directory $site 9000|http://192.0.2.7:9000/ http://[fd00::7]:9000/|yes"
  "--bind 192.0.2.7|-m http.server --bind 192.0.2.7 --directory $site 8714|http://192.0.2.7:8714/|yes"
  "--bind localhost|-m http.server --bind localhost --directory $site 8714|http://localhost:8714/|no"
  "--build-only|-||no"
)
for case in "${cases[@]}"; do
  IFS='|' read -r arguments server urls says_https <<<"$case"
  read -ra arguments <<<"$arguments"
  what="scripts/web ${arguments[*]}"
  run_script web "${arguments[@]}"
  expect_equal "$what: status" 0 "$status"
  expect_equal "$what: the packages asked for" "scripts/setup web" "$(grep '^scripts/setup' <<<"$calls")"
  if [ "$server" = - ]; then
    grep -q "^bin/python3" <<<"$calls" && fail "$what started a server: $calls"
  else
    expect_equal "$what: the server" "bin/python3 $server" "$(grep '^bin/python3' <<<"$calls")"
    grep -qF "Serving $site on $urls (Ctrl+C ends it)" <<<"$output" || fail "$what does not give $urls: $output"
  fi
  if [ "$says_https" = yes ]; then
    grep -qF "$https" <<<"$output" || fail "$what does not say that offline use needs HTTPS: $output"
  else
    grep -qF "$https" <<<"$output" && fail "$what speaks of HTTPS on localhost: $output"
  fi
done

for arguments in "--bind" "--serve"; do
  run_script web $arguments
  [ "$status" -ne 0 ] || fail "scripts/web $arguments: status 0"
  expect_equal "scripts/web $arguments: what ran" "" "$calls"
done
finish
