#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks its control fields, that it
# holds exactly the installed files, owned by root, and that its menu entry names the
# program and help folder under /usr; with HARDENED (a build with Debian's build flags), that
# its programs carry what Debian's hardening gives: PIE, read-only relocations bound at start
# and the stack protector.
# Usage: package_test.sh BUILD_DIR WORK_DIR VERSION FILE_LIST [HARDENED]
set -euo pipefail
build=$1 work=$2 version=$3 list=$4 hardened=${5:-OFF}
source "$(dirname "$0")/checks.sh"

rm -rf "$work"
mkdir -p "$work"

# Whoever builds the package names its maintainer; cpack refuses to build it without a real one.
for refused in "" "Ann Smith" "ann@velmora-packaging.org" "Velmora maintainers <maintainers@users.noreply.example>" \
    "Ann Smith <ann@example.org>" "Ann Smith <ann@host.invalid>"; do
  if cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" -D CPACK_PACKAGE_CONTACT= \
       -D CPACK_DEBIAN_PACKAGE_MAINTAINER="$refused" >"$work/refused.log" 2>&1; then
    fail "cpack built a package for the maintainer '$refused'"
  fi
  grep -q "needs its maintainer" "$work/refused.log" || fail "no word of the maintainer when '$refused' is refused: $(cat "$work/refused.log")"
  # A reserved name is refused with the reason, which a well-formed address does not show.
  case $refused in
    *example*\> | *.invalid\>)
      tr -s ' \n' ' ' <"$work/refused.log" | grep "reserved for examples and tests" >/dev/null \
        || fail "refusing '$refused' does not say that its domain is reserved: $(cat "$work/refused.log")" ;;
  esac
  rm -rf "$work"/*.deb
done

maintainer="Ann Smith <ann@velmora-packaging.org>"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" -D CPACK_DEBIAN_PACKAGE_MAINTAINER="$maintainer" \
  >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
packages=("$work"/*.deb)
[ ${#packages[@]} -eq 1 ] || { fail "expected one package in $work, found: ${packages[*]}"; finish; }
deb=${packages[0]}

field() { dpkg-deb --field "$deb" "$1"; }
expect_equal Package velmora "$(field Package)"
expect_equal Version "$version" "$(field Version)"
# The architecture the packaged programs are built for, as dpkg names it.
case $(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/bin/velmora-cli | file -b -) in
  *x86-64*) machine=amd64 ;;
  *aarch64*) machine=arm64 ;;
  *) machine="not one this test knows" ;;
esac
expect_equal Architecture "$machine" "$(field Architecture)"
expect_equal Recommends "fonts-wine, qt6-wayland" "$(field Recommends)"
expect_equal Maintainer "$maintainer" "$(field Maintainer)"
depends=$(field Depends | tr -d ' ' | tr ',' '\n' | sed 's/(.*//')
for package in libqt6core6 libqt6gui6 libqt6widgets6 libmspack0 qt6-qpa-plugins; do
  grep -qx "$package" <<<"$depends" || fail "Depends lacks $package: $(field Depends)"
done
long=$(field Description | awk 'length > 80')
[ -z "$long" ] || fail "Description has lines over 80 characters:"$'\n'"$long"

listing=$(dpkg-deb --contents "$deb")
# The installed files and, written as the package is built, Debian's changelog.
{ cat "$list"; echo share/doc/velmora/changelog.gz; } >"$work/packaged-files.txt"
expect_files "$work/packaged-files.txt" < <(awk '$1 ~ /^-/ { print $6 }' <<<"$listing" | sed 's|^\./usr/||')
notRoot=$(awk '$2 != "root/root"' <<<"$listing")
[ -z "$notRoot" ] || fail "files not owned by root:"$'\n'"$notRoot"

packaged() { dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/$1"; }
packaged share/doc/velmora/changelog.gz | gzip -dc >"$work/changelog"
expect_equal "changelog's latest version" "$version" "$(dpkg-parsechangelog -l "$work/changelog" -S Version)"
expect_equal "changelog's latest maintainer" "$maintainer" "$(dpkg-parsechangelog -l "$work/changelog" -S Maintainer)"

if [ "$hardened" = ON ]; then
  for program in velmora velmora-cli; do
    packaged "bin/$program" >"$work/$program"
    # What lintian's hardening checks look for (hardening-no-bindnow, -no-pie, -no-relro) and
    # the stack protector's own function.
    dynamic=$(readelf --wide --dynamic "$work/$program")
    grep -qE 'FLAGS_1.* NOW' <<<"$dynamic" || grep -qE 'BIND_NOW' <<<"$dynamic" \
      || fail "$program: relocations not bound at start (no BIND_NOW)"
    grep -qE 'FLAGS_1.* PIE' <<<"$dynamic" || fail "$program: not a position-independent executable"
    readelf --wide --program-headers "$work/$program" | grep GNU_RELRO >/dev/null || fail "$program: no read-only relocations"
    symbols=$(readelf --wide --dyn-syms "$work/$program")
    grep -qw __stack_chk_fail <<<"$symbols" || fail "$program: built without the stack protector"
  done
fi

entry=$(packaged share/applications/io.github.velmora.Velmora.desktop)
expect_equal "packaged menu entry Exec" /usr/bin/velmora "$(sed -n 's/^Exec=//p' <<<"$entry")"
expect_equal "packaged menu entry Path" /usr/share/velmora "$(sed -n 's/^Path=//p' <<<"$entry")"

finish
