#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks what a desktop needs: the program, the
# desktop entry, the icons at every size and the metainfo, with both validators content.
set -euo pipefail
build=$1
id=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
usr="$root/usr"

fail() { echo "FAIL: $*" >&2; exit 1; }

for file in bin/tarvik "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
            "share/icons/hicolor/scalable/apps/$id.svg" share/doc/tarvik/LiberationSans.copyright; do
  [ -f "$usr/$file" ] || fail "missing $file"
done
[ -x "$usr/bin/tarvik" ] || fail "the program is not executable"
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
grep -q 'SIL Open Font License' "$usr/share/doc/tarvik/LiberationSans.copyright" || fail "the face's licence"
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
report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli: $report"
if printf '%s\n' "$report" | grep -E '^[EW]: '; then fail "appstreamcli reports errors or warnings"; fi
grep -q '<release version="1.00"' "$metainfo" || fail "metainfo release is not 1.00"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "metainfo launchable"
grep -q 'xml:lang="de"' "$metainfo" || fail "metainfo has no German texts"
grep -q 'screenshot-en.png' "$metainfo" && grep -q 'screenshot-de.png' "$metainfo" || fail "metainfo screenshots"

echo "installed files and both validators are in order"
