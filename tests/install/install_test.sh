#!/usr/bin/env bash
# Installs the build into a staging folder, under a prefix other than /usr, and checks
# what a desktop needs from it: the files in their places, icons of the sizes their folders
# claim, a menu entry that names the installed program and help folder, and metadata that
# the freedesktop.org validators accept.
# Usage: install_test.sh BUILD_DIR STAGE_DIR VERSION FILE_LIST SOURCE_DIR [EMULATOR...]
set -euo pipefail
build=$1 stage=$2 version=$3 list=$4 source=$5
emulator=("${@:6}")
source "$(dirname "$0")/checks.sh"

prefix=/opt/velmora
rm -rf "$stage"
DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" >/dev/null
root=$stage$prefix
appId=io.github.velmora.Velmora

expect_files "$list" < <(cd "$root" && find . -type f -printf '%P\n')

for png in "$root"/share/icons/hicolor/*/apps/$appId.png; do
  folder=$(basename "$(dirname "$(dirname "$png")")")
  size=${folder%x*}
  file "$png" | grep "PNG image data, $size x $size," >/dev/null || fail "$png is not a $folder PNG: $(file -b "$png")"
done

entry=$root/share/applications/$appId.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
expect_equal "menu entry Icon" "$appId" "$(desktop_value "$entry" Icon)"
expect_equal "menu entry Exec" "$prefix/bin/velmora" "$(desktop_value "$entry" Exec)"
expect_equal "menu entry Path" "$prefix/share/velmora" "$(desktop_value "$entry" Path)"
# Velmora opens the help in the folder it starts in, which is the entry's Path.
[ -f "$stage$(desktop_value "$entry" Path)/velmora.chm" ] || fail "no velmora.chm in the menu entry's Path"

metainfo=$root/share/metainfo/$appId.metainfo.xml
appstreamcli validate --no-net "$metainfo" >/dev/null || fail "appstreamcli rejects $metainfo: $(appstreamcli validate --no-net "$metainfo")"
grep -q "<launchable type=\"desktop-id\">$appId.desktop</launchable>" "$metainfo" || fail "$metainfo does not launch $appId.desktop"
grep -q "<release version=\"$version\"" "$metainfo" || fail "$metainfo has no release $version"

# Debian's machine-readable copyright format, with the project's licence word for word.
copyright=$root/share/doc/velmora/copyright
expect_equal "copyright format" "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
  "$(head -n 1 "$copyright")"
grep -qx "License: Expat" "$copyright" || fail "$copyright names no Expat (MIT) licence"
expect_equal "copyright's licence text" "$(sed -n '/^Permission/,$p' "$source/LICENSE")" \
  "$(sed -n '/^License: Expat$/,$p' "$copyright" | tail -n +2 | sed 's/^ //; s/^\.$//')"
grep -q "<project_license>MIT</project_license>" "$metainfo" || fail "$metainfo names no MIT project licence"

expect_equal "velmora-cli --version" "velmora-cli $version" "$("${emulator[@]}" "$root/bin/velmora-cli" --version)"
expect_equal "man page title" ".TH VELMORA-CLI 1 \"\" \"Velmora $version\" \"User Commands\"" \
  "$(gzip -dc "$root/share/man/man1/velmora-cli.1.gz" | sed -n 1p)"

finish
