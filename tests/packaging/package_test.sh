#!/usr/bin/env bash
# Builds the Debian package into a temporary folder, reads its fields and contents, and has
# Debian's checker look at it. The package is never installed here.
set -euo pipefail
build=$1
id=$2
homepage=${3:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
deb=$(ls "$out"/tarvik_*.deb)
[ "$(basename "$deb")" = "tarvik_1.0.0_$(dpkg --print-architecture).deb" ] || fail "package name $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tarvik ] || fail "Package: $(field Package)"
[ "$(field Version)" = 1.0.0 ] || fail "Version: $(field Version)"
[ "$(field Section)" = science ] || fail "Section: $(field Section)"
depends=$(field Depends)
for needed in fonts-liberation2 qt6-translations-l10n libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6; do
  [[ ",$depends," == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in ./usr/bin/tarvik ./usr/bin/tarvik-zone ./usr/share/man/man1/tarvik.1.gz ./usr/share/man/man1/tarvik-zone.1.gz \
            ./usr/share/doc/tarvik/copyright ./usr/share/doc/tarvik/changelog.gz "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml" \
            "./usr/share/icons/hicolor/16x16/apps/$id.png" "./usr/share/icons/hicolor/32x32/apps/$id.png" \
            "./usr/share/icons/hicolor/48x48/apps/$id.png" "./usr/share/icons/hicolor/scalable/apps/$id.svg"; do
  grep -qx -- "$file" <<<"$contents" || fail "package lacks $file"
done
if grep -E 'test|probe|gtest' <<<"$contents"; then fail "package carries test files"; fi

# Debian's checker: no error and no warning (its informational remarks may stay). Debian 13's
# lintian passes on the AppStream validator's warning that the metainfo names no home page, which
# the package leaves out while the project has none (TARVIK_HOMEPAGE); the install test makes
# sure that it is the validator's only warning.
report=$(lintian --fail-on none "$deb" 2>&1)
allowed='^W: tarvik: appstream-metadata-validation-failed '
[ -z "$homepage" ] || allowed='^$'
if grep -E '^[EW]: ' <<<"$report" | grep -v -E "$allowed"; then fail "lintian reports errors or warnings"; fi

echo "package $(basename "$deb"): Depends: $depends; lintian content"
