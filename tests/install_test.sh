#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What an install puts on the desktop: a valid menu entry that starts the
# installed program and shows its icon, and valid AppStream metainfo that
# belongs to the entry.
#   install_test.sh ROOT   ROOT: an install with prefix /usr into DESTDIR=ROOT
set -euo pipefail
usr=$1/usr
fail() { echo "FAIL: $*"; exit 1; }

shopt -s nullglob
entries=("$usr"/share/applications/*.desktop)
metainfos=("$usr"/share/metainfo/*.metainfo.xml)
[ ${#entries[@]} -eq 1 ] || fail "not one menu entry: ${entries[*]}"
[ ${#metainfos[@]} -eq 1 ] || fail "not one metainfo file: ${metainfos[*]}"
entry=${entries[0]}
metainfo=${metainfos[0]}
id=$(basename "$entry" .desktop)

# A reverse-DNS name: at least three parts, each a letter followed by letters,
# digits or underscores.
[[ $id =~ ^[A-Za-z][A-Za-z0-9_]*(\.[A-Za-z][A-Za-z0-9_]*){2,}$ ]] || fail "$id is no reverse-DNS name"

desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
appstreamcli validate --no-net --strict "$metainfo" || fail "appstreamcli rejects $metainfo"

key() { sed -n "s/^$1=//p" "$entry"; }
[ "$(key Type)" = Application ] || fail "Type is $(key Type)"
[ "$(key Name)" = "Move Predictor" ] || fail "Name is $(key Name)"
[ "$(key Categories)" = "Game;" ] || fail "Categories is $(key Categories)"
exe=$(key Exec)
[ -x "$usr/bin/$exe" ] || fail "Exec=$exe is not the installed $usr/bin/$exe"
icon=$(key Icon)
[ "$icon" = "$id" ] || fail "Icon=$icon is not named after the entry $id"
for size in 32 64 128 256; do
    png=$usr/share/icons/hicolor/${size}x$size/apps/$icon.png
    [ -f "$png" ] || fail "no $png"
    [ "$(identify -format %wx%h "$png")" = "${size}x$size" ] || fail "$png is $(identify -format %wx%h "$png")"
done
[ -f "$usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon"

# The metainfo describes this entry under the same name.
xml() { python3 -c 'import sys, xml.etree.ElementTree as t; print("\n".join(e.text.strip() for e in t.parse(sys.argv[1]).getroot().iterfind(sys.argv[2])))' "$metainfo" "$1"; }
[ "$(xml id)" = "$id" ] || fail "the metainfo's id $(xml id) is not $id"
[ "$(basename "$metainfo" .metainfo.xml)" = "$id" ] || fail "$metainfo is not named after $id"
[ "$(xml "launchable[@type='desktop-id']")" = "$id.desktop" ] || fail "it launches $(xml launchable)"
[ "$(xml provides/binary)" = "$exe" ] || fail "it provides $(xml provides/binary)"
[ "$(xml name)" = "$(key Name)" ] || fail "its name $(xml name) is not the entry's"
[ -n "$(xml description/p)" ] || fail "it has no description"
screenshot=$(xml screenshots/screenshot/image)
[[ $screenshot =~ ^https://[^/]+/.+/docs/screenshot\.png$ ]] || fail "the screenshot is at $screenshot"
echo "menu entry $id and its metainfo are valid"
