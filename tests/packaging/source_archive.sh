#!/usr/bin/env bash
# The Windows files' source archive, as whoever receives Tarvik.exe gets it: it holds the project's
# source as built, Debian's Qt source package as the build used it (whose checksums hold,
# checked with no network), and the instructions; the zip's licence names it.
#   source_archive.sh ROOT VERSION LICENSE.txt
set -euo pipefail
root=$1 version=$2 licence=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

qt_source=$("$root/scripts/qt-windows" --source)
archive="$work/tarvik-$version-windows-source.tar.xz"
"$root/packaging/windows-source-archive.sh" "$root" "$version" "$qt_source" "$archive"
mkdir "$work/unpacked"
tar -C "$work/unpacked" -xf "$archive"
top="$work/unpacked/tarvik-$version-windows-source"
[ -d "$top" ] || fail "the archive holds $(ls "$work/unpacked")"

# The project's source as it was built: every file of its git tree, the recipe for Qt among them,
# with the working tree's contents.
(cd "$root" && git ls-files --cached --others --exclude-standard | while IFS= read -r file; do
   if [ -e "$file" ]; then echo "$file"; fi
 done | sort) >"$work/built"
(cd "$top/tarvik-$version" && find . -type f -printf '%P\n' | sort) >"$work/archived"
diff -q "$work/built" "$work/archived" >/dev/null || fail "the project's source differs from the tree's files"
while IFS= read -r file; do
  cmp -s "$root/$file" "$top/tarvik-$version/$file" || fail "$file differs from the tree's"
done <"$work/built"
[ -x "$top/tarvik-$version/scripts/qt-windows" ] || fail "no recipe for Qt"

# Qt's source package, whole: dpkg-source checks every file against the .dsc, offline.
dsc=$(ls "$top"/qt6-base/*.dsc)
used=$(sed -n 's/^Version: //p' "$dsc")
[ "$used" = "$(sed -n 's/^Version: //p' "$qt_source"/*.dsc)" ] || fail "the archive's Qt $used is not the build's"
offline=()
if unshare -rn true 2>/dev/null; then offline=(unshare -rn); fi
(cd "$work" && "${offline[@]}" dpkg-source -x "$dsc" qtbase >/dev/null) || fail "Qt's source package does not unpack"
[ -f "$work/qtbase/configure" ] || fail "Qt's source has no configure"
grep -q "TARVIK_QT_SOURCE" "$top/SOURCE.txt" || fail "SOURCE.txt does not say how to build offline"

# The licence that comes with the zip and the installer names the archive.
tr -d '\r' <"$licence" | tr '\n' ' ' | grep -q "tarvik-$version-windows-source.tar.xz" ||
  fail "LICENSE.txt does not name the source archive"
echo "the source archive holds the project's source, Qt $used's source package and SOURCE.txt"
