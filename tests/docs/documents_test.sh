#!/usr/bin/env bash
# Fails when a document leaves out what scripts/test runs or the build holds: a folder of the
# quick loop missing from tests/README.md, a platform of scripts/cross missing from the
# opening of docs/platforms.md, or a folder the build adds missing from CONTRIBUTING.md's map.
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
folders=$(sed -nE 's/^ *add_subdirectory\(([a-z]+)\)$/\1/p' "$root/CMakeLists.txt" | sort -u)
[ -n "$folders" ] || { echo "no folders found in CMakeLists.txt"; exit 1; }
map=$(awk '/^## Where things are/ { seen = 1 } seen && /^## / && !/Where things are/ { exit } seen' "$root/CONTRIBUTING.md")
for folder in $folders; do
  if ! grep -q "\`$folder/\`" <<<"$map"; then
    echo "CONTRIBUTING.md: the build adds $folder/, but the map of the folders leaves it out"
    failed=1
  fi
done
exit $failed
