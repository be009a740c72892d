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
# Valid, with no note beyond the two CONTRIBUTING.md lists: the id's capitals, and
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
# Debian 12's AppStream reads the developer from <developer_name> alone: its
# catalog of this metainfo names the same developer as <developer> does.
catalog=$(mktemp -d)
trap 'rm -rf "$catalog"' EXIT
{ echo '<components version="0.16" origin="test">'; sed 1d "$metainfo"; echo '</components>'; } >"$catalog/catalog.xml"
appstreamcli convert "$catalog/catalog.xml" "$catalog/catalog.yml" >/dev/null || fail "appstreamcli cannot read $metainfo as a catalog"
developer=$(sed -n '/^DeveloperName:/{n;s/^  C: //p}' "$catalog/catalog.yml")
[ "$developer" = "$(xml "developer[@id]/name")" ] || fail "AppStream reads the developer as \"$developer\""
attr() { python3 -c 'import sys, xml.etree.ElementTree as t; print(t.parse(sys.argv[1]).getroot().find(sys.argv[2]).get(sys.argv[3], ""))' "$metainfo" "$1" "$2"; }
[ "$(attr content_rating type)" = oars-1.1 ] || fail "its content rating is \"$(attr content_rating type)\""

# The manual page, and a changelog whose newest entry is the metainfo's
# newest release, of the same day, and the version the manual page is of.
man=$usr/share/man/man6/$exe.6.gz
[ -f "$man" ] || fail "no manual page $exe.6.gz"
doc=$usr/share/doc/movepredictor
[ -f "$doc/copyright" ] || fail "no copyright file"
[ -f "$doc/changelog.gz" ] || fail "no changelog.gz"
changelog=$catalog/changelog
gzip -dc "$doc/changelog.gz" >"$changelog"
version=$(dpkg-parsechangelog -l "$changelog" -S Version)
day=$(date -u -d "@$(dpkg-parsechangelog -l "$changelog" -S Timestamp)" +%F)
[ "$(attr releases/release version)" = "$version" ] || fail "the newest release is $(attr releases/release version), the changelog's $version"
[ "$(attr releases/release date)" = "$day" ] || fail "release $version is of $(attr releases/release date), its changelog entry of $day"
title=$(gzip -dc "$man" | grep -m1 '^\.TH')
[[ $title == *" \"Move Predictor $version\" "* ]] || fail "the manual page is not of version $version: $title"

# The manual page's sections in their usual order, with no warning from man;
# every exit status with its causes; faults reported where the metainfo says.
page=$catalog/page.6
gzip -dc "$man" >"$page"
sections=$(sed -n 's/^\.SH //p' "$page" | tr -d '"' | paste -sd,)
[ "$sections" = "NAME,SYNOPSIS,DESCRIPTION,OPTIONS,ENVIRONMENT,EXIT STATUS,FILES,BUGS,SEE ALSO" ] ||
    fail "the manual page's sections are $sections"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$man" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man warns: $warnings"
section() { sed -n "/^\.SH \"\?$1\"\?\$/,/^\.SH /p" "$page" | sed '1d;$d'; }
statuses=$(section "EXIT STATUS" | grep -A1 '^\.TP' | sed -n 's/^\.B //p' | paste -sd,)
[ "$statuses" = "0,1" ] || fail "the manual page gives the exit statuses $statuses"
# Status 1 names each variable whose value can keep the program from coming up.
for variable in DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM QT_FATAL_WARNINGS QT_FATAL_CRITICALS; do
    section "EXIT STATUS" | grep -q "$variable" || fail "the exit status says nothing of $variable"
done
section "EXIT STATUS" | grep -q 'box' || fail "the exit status says nothing of a failure shown in the box"
[ "$(section BUGS | sed -n 's/^\.UR //p')" = "$(xml "url[@type='bugtracker']")" ] ||
    fail "the manual page sends faults to $(section BUGS | sed -n 's/^\.UR //p')"
see_also=$(section "SEE ALSO" | sed -n 's/^\.BR \([^ ]*\) (\([1-9]\)).*/\1(\2)/p' | sed 's/\\-/-/g' | paste -sd' ')
[ -n "$see_also" ] || fail "the manual page refers to no other page"
echo "menu entry $id, its metainfo, manual page ($see_also) and changelog are valid"
