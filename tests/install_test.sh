#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What an install puts on the desktop: a valid menu entry that starts the
# installed program and shows its icon, valid AppStream metainfo that belongs
# to the entry, and the manual page, changelog and copyright file.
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
# Valid, with no note beyond the two the README lists: the id's capitals, and
# <developer>, which Debian 12's appstream predates.
notes=$(appstreamcli validate --no-net --pedantic --no-color "$metainfo") || fail "appstreamcli rejects $metainfo: $notes"
unexpected=$(grep -E '^[EWIP]: ' <<<"$notes" | grep -vE '^(P: [^ ]+ cid-contains-uppercase-letter|I: [^ ]+ unknown-tag developer)$' || true)
[ -z "$unexpected" ] || fail "appstreamcli notes $unexpected"

# The entry read whole, as a menu reads it: every key, and nothing more.
want=$(cat <<EOF
[Desktop Entry]
Type=Application
Name=Move Predictor
GenericName=Move Guessing Game
Comment=Play punches and kicks and watch the program learn to predict your next move
Icon=$id
Exec=movepredictor
Terminal=false
Categories=Game;LogicGame;
Keywords=fighting;punch;kick;prediction;pattern;
StartupNotify=true
StartupWMClass=movepredictor
EOF
)
got=$(grep -v '^#' "$entry")
[ "$got" = "$want" ] || fail "the menu entry is not the one a menu must read: $(diff <(echo "$want") <(echo "$got"))"
key() { sed -n "s/^$1=//p" "$entry"; }
exe=$(key Exec)
[ -x "$usr/games/$exe" ] || fail "Exec=$exe is not the installed $usr/games/$exe"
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
[ "$(xml project_license)" = MIT ] || fail "its project licence is $(xml project_license)"
[ "$(xml metadata_license)" = CC0-1.0 ] || fail "its metadata licence is $(xml metadata_license)"
[ -n "$(xml "developer[@id]/name")" ] || fail "it names no developer with an id"
attr() { python3 -c 'import sys, xml.etree.ElementTree as t; print(t.parse(sys.argv[1]).getroot().find(sys.argv[2]).get(sys.argv[3], ""))' "$metainfo" "$1" "$2"; }
[ "$(attr content_rating type)" = oars-1.1 ] || fail "its content rating is \"$(attr content_rating type)\""

# The manual page, and a changelog whose newest entry is the metainfo's
# newest release, of the same day, and the version the manual page is of.
man=$usr/share/man/man6/$exe.6.gz
[ -f "$man" ] || fail "no manual page $exe.6.gz"
doc=$usr/share/doc/movepredictor
[ -f "$doc/copyright" ] || fail "no copyright file"
[ -f "$doc/changelog.gz" ] || fail "no changelog.gz"
changelog=$(mktemp)
trap 'rm -f "$changelog"' EXIT
gzip -dc "$doc/changelog.gz" >"$changelog"
version=$(dpkg-parsechangelog -l "$changelog" -S Version)
day=$(date -u -d "@$(dpkg-parsechangelog -l "$changelog" -S Timestamp)" +%F)
[ "$(attr releases/release version)" = "$version" ] || fail "the newest release is $(attr releases/release version), the changelog's $version"
[ "$(attr releases/release date)" = "$day" ] || fail "release $version is of $(attr releases/release date), its changelog entry of $day"
title=$(gzip -dc "$man" | grep -m1 '^\.TH')
[[ $title == *" \"Move Predictor $version\" "* ]] || fail "the manual page is not of version $version: $title"
echo "menu entry $id, its metainfo, manual page and changelog are valid"
