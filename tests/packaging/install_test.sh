#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks what a desktop needs: the programs and
# their manual pages, the desktop entry, the icons at every size and the metainfo, with the
# validators content.
set -euo pipefail
build=$1
id=$2
release_date=$3
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
usr="$root/usr"

fail() { echo "FAIL: $*" >&2; exit 1; }

for file in bin/tarvik bin/tarvik-zone "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
            "share/icons/hicolor/scalable/apps/$id.svg" share/man/man1/tarvik.1.gz share/man/man1/tarvik-zone.1.gz \
            share/doc/tarvik/copyright share/doc/tarvik/changelog.gz share/doc/tarvik-zone/copyright \
            share/doc/tarvik-zone/changelog.gz; do
  [ -f "$usr/$file" ] || fail "missing $file"
done
[ -x "$usr/bin/tarvik" ] && [ -x "$usr/bin/tarvik-zone" ] || fail "a program is not executable"
"$usr/bin/tarvik-zone" --from 0 --to 90 --step 90 | grep -q $'^90\t90\t' || fail "the installed tarvik-zone computes nothing"

# The manual pages, as mandoc and man read them.
for page in tarvik tarvik-zone; do
  gz="$usr/share/man/man1/$page.1.gz"
  report=$(gzip -dc "$gz" | mandoc -T lint -W warning 2>&1) || fail "mandoc on $page.1: $report"
  [ -z "$report" ] || fail "mandoc on $page.1: $report"
  report=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$gz" 2>&1 >/dev/null) || fail "man on $page.1: $report"
  [ -z "$report" ] || fail "man on $page.1: $report"
done
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$usr/share/man/man1/tarvik-zone.1.gz" 2>/dev/null | grep -q 'EXAMPLES' ||
  fail "tarvik-zone.1 shows no examples"
# Neither the installed program nor the one in the build tree may search folders of its own for
# libraries: an empty entry means the current directory, whose files would be loaded in place of
# the system's.
for program in "$usr/bin/tarvik" "$build/tarvik"; do
  paths=$(readelf --dynamic "$program" | grep -E '\((RPATH|RUNPATH)\)' || true)
  [ -z "$paths" ] || fail "$program searches for libraries in: $paths"
done

for size in 16 32 48; do
  png="$usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$png" ] || fail "missing ${size}x${size} icon"
  [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "${size}x${size} icon has the wrong size"
done
grep -q '<polygon' "$usr/share/icons/hicolor/scalable/apps/$id.svg" || fail "the SVG icon draws nothing"

# The entry names the installed icon and the program, without arguments.
desktop="$usr/share/applications/$id.desktop"
grep -qx "Icon=$id" "$desktop" || fail "desktop entry does not name the icon $id"
grep -qx "Exec=tarvik" "$desktop" || fail "desktop entry does not start tarvik without arguments"
grep -qx "Categories=Education;Science;Geoscience;" "$desktop" || fail "categories"
grep -q '^Comment\[de\]=' "$desktop" || fail "no German comment"

# The validator's only remark may be its hint that Education and Science are both main
# categories, which this entry wants: it belongs in both menus.
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
remarks=$(printf '%s\n' "$report" | grep -v -e '^$' -e 'contains more than one main category' || true)
[ -z "$remarks" ] || fail "desktop-file-validate: $remarks"

metainfo="$usr/share/metainfo/$id.metainfo.xml"
# The validator's only warning may be that the metainfo names no home page, which it leaves out
# rather than name one that leads nowhere (Debian 13's validator warns of it, Debian 12's does not).
report=$(appstreamcli validate --no-net "$metainfo" 2>&1 || true)
remarks=$(printf '%s\n' "$report" | grep -E '^[EW]: ' | grep -v ': url-homepage-missing$' || true)
[ -z "$remarks" ] || fail "appstreamcli: $remarks"
grep -q "<release version=\"1.00\" date=\"$release_date\"" "$metainfo" || fail "metainfo release is not 1.00 of $release_date"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "metainfo launchable"
grep -q 'xml:lang="de"' "$metainfo" || fail "metainfo has no German texts"
# Without a home page the metainfo names no addresses at all, rather than ones that lead nowhere.
if grep -q -E 'https?://' "$metainfo"; then fail "metainfo names addresses: $(grep -E 'https?://' "$metainfo")"; fi

echo "installed files and both validators are in order"
