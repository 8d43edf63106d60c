#!/usr/bin/env bash
# Writes the Windows files' source archive: what the LGPL asks to go with a program that carries Qt
# linked statically, so that whoever receives Tarvik.exe can rebuild it, or relink it with a Qt of
# their own, without anything else:
#   tarvik-VERSION/   the project's source as it was built: the files of its git tree (committed,
#                     changed or not yet added, as they are in the working tree; what git ignores
#                     stays out), so that the archive holds what the binaries came from
#   qt6-base/         Debian's qt6-base source package, the files that the build used
#   SOURCE.txt        how to build both from this archive alone, on which Debian release
#   windows-source-archive.sh ROOT VERSION QT_SOURCE_FOLDER OUTPUT.tar.xz
# Two runs over the same files give the same bytes, whoever runs them under whatever umask: the
# files' modes, owners, dates and order are fixed.
set -euo pipefail
root=$1 version=$2 qt_source=$3 output=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
top="$work/tarvik-$version-windows-source"
mkdir -p "$top/tarvik-$version" "$top/qt6-base"

if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # The tracked files as the working tree has them (a tracked file that was deleted is left out)
  # and the untracked ones that git does not ignore.
  (cd "$root" && git ls-files -z --cached --others --exclude-standard |
     while IFS= read -r -d '' file; do
       if [ -e "$file" ] || [ -L "$file" ]; then printf '%s\0' "$file"; fi
     done |
     tar -c --null --no-recursion -T -) | tar -x -C "$top/tarvik-$version"
  commit=$(git -C "$root" rev-parse HEAD)
  if [ -n "$(git -C "$root" status --porcelain)" ]; then
    tree="the tree of commit $commit with changes that were not committed"
  else
    tree="commit $commit"
  fi
else
  (cd "$root" && tar -c --exclude=./build --exclude=./.git .) | tar -x -C "$top/tarvik-$version"
  tree="a folder that was no git checkout"
fi
cp "$qt_source"/qt6-base_* "$top/qt6-base/"
qt_version=$(sed -n 's/^Version: //p' "$top"/qt6-base/*.dsc)
# A cross build of Qt needs the host's Qt tools of the very same version, so the archive names
# the release whose qt6-base-dev is that version: this machine's, where Qt for Windows was built
# from this source.
release=$(. /etc/os-release && echo "${PRETTY_NAME:-$NAME}")
cat >"$top/SOURCE.txt" <<END
Tarvik $version for Windows: the source of Tarvik.exe and tarvik-zone.exe
=========================================================================

Tarvik.exe carries Qt $qt_version (Debian's qt6-base source package), linked
statically, under the GNU LGPL 3. This archive holds everything needed to build
it again, or to link it anew against a Qt that you have changed:

  tarvik-$version/   Tarvik's source (MIT licence), with the recipe that builds
                     Qt for Windows: scripts/qt-windows. It is $tree.
  qt6-base/          Debian's source package of that Qt: the .dsc, the original
                     tarball and Debian's changes, as the build used them

Qt for Windows is built with the host's Qt tools, which must be of the same
version as this source: build on $release, whose qt6-base-dev is
version $qt_version (scripts/qt-windows refuses any other). With the packages
that tarvik-$version/scripts/setup names (or run tarvik-$version/scripts/test
once, which installs them):

  export TARVIK_QT_SOURCE=\$PWD/qt6-base TARVIK_QT_WINDOWS_CACHE=\$PWD/qt
  cd tarvik-$version
  scripts/qt-windows            # builds Qt for Windows from ../qt6-base, offline
  scripts/package               # builds Tarvik.exe against it, and the zip

To use a Qt of your own, change the source in qt6-base/ (dpkg-source -x, your
changes, dpkg-source -b) or build Qt as you wish, and give its prefix to the
windows CMake preset: cmake --preset windows -DTARVIK_QT_WINDOWS=<prefix>.
END
# Dated as the packages are: noon of the release date, unless the builder sets SOURCE_DATE_EPOCH.
release_date=$(sed -n 's/^set(TARVIK_RELEASE_DATE "\(.*\)")$/\1/p' "$root/CMakeLists.txt")
epoch=${SOURCE_DATE_EPOCH:-$(date -u -d "$release_date 12:00" +%s)}
tar -C "$work" --sort=name --mtime="@$epoch" --owner=0 --group=0 --numeric-owner --mode='u=rwX,go=rX' \
  --format=gnu -c "$(basename "$top")" |
  xz -T1 -6 >"$output"
