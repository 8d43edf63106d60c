#!/usr/bin/env bash
# The installer's package code, Windows Installer's name for one installer file, follows its
# contents: the same files give the built installer's code again (two builds agree), and an
# installer of the same version with one file changed (a program rebuilt after a Qt update, say)
# gets a code of its own.
#   msi_package_code.sh INSTALLER.msi INSTALLER-FILES MsiPackageCode.cmake NAMESPACE
set -euo pipefail
msi=$1 files=$2 script=$3 namespace=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
code_of() { msiinfo suminfo "$1" | sed -n 's/^Revision number (UUID): //p'; }
rebuild() {  # FOLDER: the installer of the files in FOLDER, as the build makes it
  (cd "$1" && wixl --arch x64 -o "$1.msi" Tarvik.wxs) || fail "wixl did not build $1"
  cmake -DMSI="$1.msi" -DFILES="$1" -DNAMESPACE="$namespace" -DTITLE=Tarvik "-DAUTHOR=The Tarvik developers" \
    -DMSIBUILD="$(command -v msibuild)" -P "$script" >/dev/null
  code_of "$1.msi"
}
built=$(code_of "$msi")
[[ "$built" =~ ^\{[0-9A-F-]{36}\}$ ]] || fail "the installer has no package code: [$built]"
cp -r "$files" "$work/same"
cp -r "$files" "$work/changed"
echo "A licence text changed after the release." >>"$work/changed/LICENSE.txt"
same=$(rebuild "$work/same")
changed=$(rebuild "$work/changed")
[ "$same" = "$built" ] || fail "the same files give the package code $same, the build gave $built"
[ "$changed" != "$built" ] || fail "an installer with a changed file has the same package code $built"
echo "the package code $built follows the installer's contents"
