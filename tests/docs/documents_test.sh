#!/usr/bin/env bash
# Fails when a document leaves out what scripts/test runs: a folder of the quick loop missing
# from tests/README.md, or a platform of scripts/cross missing from the opening of
# docs/platforms.md.
set -euo pipefail
root=$1
failed=0

# The quick loop's labels, from its "-L 'calc|cli|...'".
labels=$(sed -nE "s/.*-- -L '([^']*)'.*/\1/p" "$root/scripts/test" | tr '|' ' ')
[ -n "$labels" ] || { echo "no quick-loop labels found in scripts/test"; exit 1; }
# The paragraph of tests/README.md that describes the quick loop.
quick=$(awk '/^The loop while editing/,/^$/' "$root/tests/README.md")
for label in $labels; do
  if ! grep -q "\`$label\`" <<<"$quick"; then
    echo "tests/README.md: the quick loop runs $label, but its list leaves it out"
    failed=1
  fi
done

platforms=$(sed -nE 's/^  cross ([a-z0-9]+)$/\1/p' "$root/scripts/test")
[ -n "$platforms" ] || { echo "no cross platforms found in scripts/test"; exit 1; }
opening=$(awk 'NR > 1 && /^$/ { if (seen) exit } /^[^#]/ { seen = 1; print }' "$root/docs/platforms.md")
for platform in $platforms; do
  name=$platform
  [ "$platform" = windows ] && name=Windows
  if ! grep -q "$name" <<<"$opening"; then
    echo "docs/platforms.md: scripts/test cross-builds for $platform, but the opening leaves it out"
    failed=1
  fi
done
exit $failed
