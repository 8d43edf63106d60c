#!/usr/bin/env bash
# How the Windows source archive is made, with a stand-in for Qt's source package (the real one
# is tested where Qt for Windows is built): two makings under different umasks give the same
# bytes; a tree with changes that were not committed is packed as it is, and SOURCE.txt says so
# and names the Debian release and Qt version that building needs; scripts/qt-windows refuses a
# source folder of another Qt version than the host's before it makes anything.
#   source_archive_making.sh ROOT VERSION
set -euo pipefail
root=$1 version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
make_archive() { "$root/packaging/windows-source-archive.sh" "$1" "$version" "$work/qt" "$2"; }
unpack() { rm -rf "$work/unpacked"; mkdir "$work/unpacked"; tar -C "$work/unpacked" -xf "$1"; }
top="$work/unpacked/tarvik-$version-windows-source"

host_qt=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
mkdir "$work/qt"
printf 'Format: 3.0 (quilt)\nSource: qt6-base\nVersion: %s\n' "$host_qt" >"$work/qt/qt6-base_stand-in.dsc"
printf 'not really Qt\n' >"$work/qt/qt6-base_stand-in.orig.tar.xz"

git clone -q "$root" "$work/tree"
(umask 022 && make_archive "$work/tree" "$work/022.tar.xz")
(umask 002 && make_archive "$work/tree" "$work/002.tar.xz")
cmp -s "$work/022.tar.xz" "$work/002.tar.xz" || fail "the archives made under umask 022 and 002 differ"
unpack "$work/022.tar.xz"
commit=$(git -C "$work/tree" rev-parse HEAD)
grep -q "It is commit $commit\." "$top/SOURCE.txt" || fail "SOURCE.txt does not name the commit $commit"
release=$(. /etc/os-release && echo "${PRETTY_NAME:-$NAME}")
tr '\n' ' ' <"$top/SOURCE.txt" | tr -s ' ' | grep -qF "build on $release, whose qt6-base-dev is version $host_qt" ||
  fail "SOURCE.txt does not name $release and Qt $host_qt"

# The tree as it was built: a changed file, a new one, a deleted one.
echo "A change that was not committed." >>"$work/tree/README.md"
echo "new" >"$work/tree/cli/NewFile.cpp"
git -C "$work/tree" rm -q --cached LICENSE && rm "$work/tree/LICENSE"
make_archive "$work/tree" "$work/changed.tar.xz"
unpack "$work/changed.tar.xz"
cmp -s "$work/tree/README.md" "$top/tarvik-$version/README.md" || fail "the archive lacks the change to README.md"
[ -f "$top/tarvik-$version/cli/NewFile.cpp" ] || fail "the archive lacks the file that was not yet added"
[ ! -e "$top/tarvik-$version/LICENSE" ] || fail "the archive holds the deleted LICENSE"
grep -q "with changes that were not committed" "$top/SOURCE.txt" || fail "SOURCE.txt does not say that the tree had changes"

# A source folder of another Qt version: refused, and nothing made in the cache.
mkdir "$work/other-qt"
printf 'Format: 3.0 (quilt)\nSource: qt6-base\nVersion: 6.0.0-1\n' >"$work/other-qt/qt6-base_6.0.0-1.dsc"
status=0
message=$(TARVIK_QT_SOURCE="$work/other-qt" TARVIK_QT_WINDOWS_CACHE="$work/cache" "$root/scripts/qt-windows" 2>&1) || status=$?
[ "$status" -ne 0 ] || fail "scripts/qt-windows took the source of Qt 6.0.0-1 on a host with Qt $host_qt"
[[ "$message" == *"6.0.0-1"*"$host_qt"* ]] || fail "scripts/qt-windows did not name both versions: $message"
[ ! -e "$work/cache" ] || fail "scripts/qt-windows made $(ls -A "$work/cache") before refusing"
echo "the archive is the same under any umask, holds the tree as built, names the release and Qt version,"
echo "and a source of another Qt version is refused"
