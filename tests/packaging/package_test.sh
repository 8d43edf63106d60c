#!/usr/bin/env bash
# Builds the Debian packages, tarvik (the window), tarvik-zone and the C library's libtarvik1 and
# libtarvik-dev, into a temporary folder, reads their fields and contents, has Debian's checker
# look at them, installs the programs into a scratch root over the single package of 1.0.0
# (nothing is installed into this system), and builds programs against the library's packages
# unpacked. Where the build has the Python module (TARVIK_PYTHON names its interpreter),
# python3-tarvik too: its files, its dependencies on that python3 and numpy, and an import of it
# unpacked into a staging folder.
#   [TARVIK_PYTHON=python3] package_test.sh BUILD APP_ID VERSION [HOMEPAGE]
set -euo pipefail
build=$1
id=$2
version=$3
homepage=${4:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
arch=$(dpkg --print-architecture)
window="$out/tarvik_${version}_$arch.deb"
zone="$out/tarvik-zone_${version}_$arch.deb"
python="$out/python3-tarvik_${version}_$arch.deb"
library="$out/libtarvik1_${version}_$arch.deb"
dev="$out/libtarvik-dev_${version}_$arch.deb"
expected_debs="./libtarvik-dev_${version}_$arch.deb ./libtarvik1_${version}_$arch.deb "
[ -z "${TARVIK_PYTHON:-}" ] || expected_debs+="./python3-tarvik_${version}_$arch.deb "
expected_debs+="./tarvik-zone_${version}_$arch.deb ./tarvik_${version}_$arch.deb "
[ "$(cd "$out" && ls ./*.deb | sort | tr '\n' ' ')" = "$expected_debs" ] || fail "packages: $(ls "$out")"

field() { dpkg-deb -f "$1" "$2"; }
for deb in "$window" "$zone"; do
  [ "$(field "$deb" Version)" = "$version" ] || fail "Version: $(field "$deb" Version)"
  [ "$(field "$deb" Section)" = science ] || fail "Section: $(field "$deb" Section)"
done
[ "$(field "$window" Package)" = tarvik ] || fail "Package: $(field "$window" Package)"
[ "$(field "$zone" Package)" = tarvik-zone ] || fail "Package: $(field "$zone" Package)"
for deb in "$library" "$dev"; do
  [ "$(field "$deb" Version)" = "$version" ] || fail "Version: $(field "$deb" Version)"
done
[ "$(field "$library" Package)/$(field "$library" Section)" = libtarvik1/libs ] ||
  fail "Package/Section: $(field "$library" Package)/$(field "$library" Section)"
[ "$(field "$dev" Package)/$(field "$dev" Section)" = libtarvik-dev/libdevel ] ||
  fail "Package/Section: $(field "$dev" Package)/$(field "$dev" Section)"
[ "$(field "$dev" Depends)" = "libtarvik1 (= $version)" ] || fail "libtarvik-dev's Depends: $(field "$dev" Depends)"
# The library needs the C and C++ run-time and nothing of the toolkit.
library_depends=$(field "$library" Depends)
for needed in libc6 libstdc++6; do
  [[ ",$library_depends," == *"$needed"* ]] || fail "libtarvik1's Depends lacks $needed: $library_depends"
done
if grep -E 'qt|tarvik' <<<"$library_depends"; then fail "libtarvik1 depends on more than the run-time"; fi
depends=$(field "$window" Depends)
for needed in fonts-liberation2 qt6-translations-l10n libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6; do
  [[ ",$depends," == *"$needed"* ]] || fail "tarvik's Depends lacks $needed: $depends"
done
# The command-line program needs the C and C++ run-time alone: nothing of the toolkit (it reads the
# regional settings through the C library) and so nothing of a desktop, nor ICU.
zone_depends=$(field "$zone" Depends)
for needed in libc6 libstdc++6; do
  [[ ",$zone_depends," == *"$needed"* ]] || fail "tarvik-zone's Depends lacks $needed: $zone_depends"
done
if grep -E 'qt|icu|widgets|gui|font|translations' <<<"$zone_depends"; then fail "tarvik-zone depends on the toolkit or a desktop's packages"; fi

contents() { dpkg-deb -c "$1" | awk '{print $6}' | grep -v '/$'; }
expected_window=$(printf '%s\n' ./usr/bin/tarvik ./usr/share/man/man1/tarvik.1.gz ./usr/share/doc/tarvik/copyright \
  ./usr/share/doc/tarvik/changelog.gz "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml" \
  "./usr/share/icons/hicolor/16x16/apps/$id.png" "./usr/share/icons/hicolor/32x32/apps/$id.png" \
  "./usr/share/icons/hicolor/48x48/apps/$id.png" "./usr/share/icons/hicolor/scalable/apps/$id.svg" | sort)
expected_zone=$(printf '%s\n' ./usr/bin/tarvik-zone ./usr/share/man/man1/tarvik-zone.1.gz \
  ./usr/share/doc/tarvik-zone/copyright ./usr/share/doc/tarvik-zone/changelog.gz | sort)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
# The CMake package's targets file for the build's type (release, relwithdebinfo for the sanitizers').
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt" | tr '[:upper:]' '[:lower:]')
expected_library=$(printf '%s\n' "./usr/lib/$multiarch/libtarvik.so.1" "./usr/lib/$multiarch/libtarvik.so.1.0.1" \
  ./usr/share/doc/libtarvik1/copyright ./usr/share/doc/libtarvik1/changelog.gz | sort)
expected_dev=$(printf '%s\n' ./usr/include/tarvik.h "./usr/lib/$multiarch/libtarvik.so" "./usr/lib/$multiarch/pkgconfig/tarvik.pc" \
  "./usr/lib/$multiarch/cmake/Tarvik/TarvikConfig.cmake" "./usr/lib/$multiarch/cmake/Tarvik/TarvikConfigVersion.cmake" \
  "./usr/lib/$multiarch/cmake/Tarvik/TarvikTargets.cmake" "./usr/lib/$multiarch/cmake/Tarvik/TarvikTargets-$build_type.cmake" \
  ./usr/share/doc/libtarvik-dev/copyright ./usr/share/doc/libtarvik-dev/changelog.gz | sort)
[ "$(contents "$window" | sort)" = "$expected_window" ] || fail "tarvik holds: $(contents "$window" | tr '\n' ' ')"
[ "$(contents "$zone" | sort)" = "$expected_zone" ] || fail "tarvik-zone holds: $(contents "$zone" | tr '\n' ' ')"
[ "$(contents "$library" | sort)" = "$expected_library" ] || fail "libtarvik1 holds: $(contents "$library" | tr '\n' ' ')"
[ "$(contents "$dev" | sort)" = "$expected_dev" ] || fail "libtarvik-dev holds: $(contents "$dev" | tr '\n' ' ')"

# libtarvik1's control files: shlibs and symbols, whose list is what the library exports, and the
# loader's trigger in place of maintainer scripts that would run ldconfig.
control=$out/control
dpkg-deb -e "$library" "$control"
[ "$(ls "$control" | tr '\n' ' ')" = "control md5sums shlibs symbols triggers " ] || fail "libtarvik1's control files: $(ls "$control")"
[ "$(cat "$control/triggers")" = "activate-noawait ldconfig" ] || fail "triggers: $(cat "$control/triggers")"
[ "$(cat "$control/shlibs")" = "libtarvik 1 libtarvik1 (>= 1.0.1)" ] || fail "shlibs: $(cat "$control/shlibs")"
[ "$(head -n 1 "$control/symbols")" = "libtarvik.so.1 libtarvik1 #MINVER#" ] || fail "symbols: $(head -n 1 "$control/symbols")"
unpacked=$out/unpacked
dpkg-deb -x "$library" "$unpacked"
dpkg-deb -x "$dev" "$unpacked"
# nm names a function NAME@@NODE and the version node itself NODE; the symbols file NAME@NODE and
# NODE@NODE.
exported=$(nm -D --defined-only "$unpacked/usr/lib/$multiarch/libtarvik.so.1" |
           awk '{ name = $3; sub(/@@/, "@", name); if (name !~ /@/) name = name "@" name; print name }' | sort)
listed=$(sed -n 's/^ \([^ ]*\) [0-9][0-9.]*$/\1/p' "$control/symbols" | sort)
[ "$exported" = "$listed" ] || fail "the symbols file lists [$(echo $listed)], the library exports [$(echo $exported)]"

# Debian's checker: no error and no warning (its informational remarks may stay). Debian 13's
# lintian passes on the AppStream validator's warning that the metainfo names no home page, which
# the package leaves out while the project has none (TARVIK_HOMEPAGE); the install test makes
# sure that it is the validator's only warning.
debs=("$window" "$zone" "$library" "$dev")
[ -z "${TARVIK_PYTHON:-}" ] || debs+=("$python")
for deb in "${debs[@]}"; do
  report=$(lintian --fail-on none "$deb" 2>&1)
  allowed='^W: tarvik: appstream-metadata-validation-failed '
  [ -z "$homepage" ] || allowed='^$'
  if grep -E '^[EW]: ' <<<"$report" | grep -v -E "$allowed"; then fail "lintian reports errors or warnings on $(basename "$deb")"; fi
done

# An upgrade from the single package tarvik 1.0.0, which held tarvik-zone's files: a package of
# that name, version and those files, installed into a scratch root, then the two new ones over
# it as apt hands them to dpkg (which takes them in either order). The scratch root has no other
# package, so the dependencies are not looked at.
old=$out/old
mkdir -p "$old/DEBIAN" "$old/usr/bin" "$old/usr/share/man/man1" "$old/usr/share/doc/tarvik"
for file in usr/bin/tarvik usr/bin/tarvik-zone usr/share/man/man1/tarvik.1.gz usr/share/man/man1/tarvik-zone.1.gz \
            usr/share/doc/tarvik/copyright; do
  echo "1.0.0" >"$old/$file"
done
printf 'Package: tarvik\nVersion: 1.0.0\nArchitecture: %s\nMaintainer: %s\nDescription: the window and tarvik-zone in one\n' \
  "$arch" "$(field "$window" Maintainer)" >"$old/DEBIAN/control"
dpkg-deb --root-owner-group --build "$old" "$out/tarvik_1.0.0_$arch.deb" >/dev/null
for order in "$zone $window" "$window $zone"; do
  root=$out/root
  rm -rf "$root"
  mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
  : >"$root/var/lib/dpkg/status"
  scratch=(dpkg --root="$root" --force-not-root --force-depends --force-script-chrootless --auto-deconfigure)
  "${scratch[@]}" -i "$out/tarvik_1.0.0_$arch.deb" >/dev/null 2>&1 || fail "the package of 1.0.0 did not install"
  read -ra debs <<<"$order"
  "${scratch[@]}" -i "${debs[@]}" >"$out/upgrade.log" 2>&1 ||
    fail "the upgrade (dpkg -i ${order//$out\//}): $(grep -i -m 3 'error\|overwrite' "$out/upgrade.log")"
  owner=$(dpkg-query --admindir="$root/var/lib/dpkg" -S /usr/bin/tarvik-zone | cut -d: -f1)
  [ "$owner" = tarvik-zone ] || fail "after the upgrade /usr/bin/tarvik-zone belongs to $owner"
  cmp -s "$root/usr/bin/tarvik-zone" <(dpkg-deb --fsys-tarfile "$zone" | tar -xO ./usr/bin/tarvik-zone) ||
    fail "after the upgrade /usr/bin/tarvik-zone is not the new program"
  versions=$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Package} ${Version} ${db:Status-Status}\n' | sort)
  [ "$versions" = "tarvik $version installed"$'\n'"tarvik-zone $version installed" ] || fail "after the upgrade: $versions"
done
[[ "$(field "$window" Recommends)" == *tarvik-zone* ]] || fail "tarvik does not recommend tarvik-zone: an upgrade would drop it"

if [ -n "${TARVIK_PYTHON:-}" ]; then
  [ "$(field "$python" Package)" = python3-tarvik ] && [ "$(field "$python" Version)" = "$version" ] ||
    fail "python3-tarvik's fields: $(field "$python" Package) $(field "$python" Version)"
  # The module is for this python3 and this numpy's binary interface.
  python_depends=$(field "$python" Depends)
  read -r minor next numpy_version < <("$TARVIK_PYTHON" -c 'import sys, numpy; print(f"{sys.version_info[0]}.{sys.version_info[1]}", f"{sys.version_info[0]}.{sys.version_info[1] + 1}", numpy.__version__)')
  numpy_abi=$(dpkg-query -W -f='${Provides}' python3-numpy | grep -o -E 'python3-numpy[0-9]*-abi[0-9]+')
  for needed in "python3 (>= $minor~)" "python3 (<< $next)" "python3-numpy (>= 1:$numpy_version" "$numpy_abi" libc6 libstdc++6; do
    [[ "$python_depends" == *"$needed"* ]] || fail "python3-tarvik's Depends lacks $needed: $python_depends"
  done
  if grep -E 'qt|widgets|font' <<<"$python_depends"; then fail "python3-tarvik depends on the toolkit"; fi
  folder=./usr/lib/python3/dist-packages/tarvik
  module=$(contents "$python" | grep -E "^$folder/_tarvik[.]cpython-.*[.]so$") || fail "python3-tarvik has no module"
  expected_python=$(printf '%s\n' "$module" "$folder/__init__.py" "$folder/__init__.pyi" "$folder/_registry.py" "$folder/py.typed" \
    ./usr/share/doc/python3-tarvik/copyright ./usr/share/doc/python3-tarvik/changelog.gz | sort)
  [ "$(contents "$python" | sort)" = "$expected_python" ] || fail "python3-tarvik holds: $(contents "$python" | tr '\n' ' ')"
  # Unpacked into a staging folder, the package imports and computes as tarvik-zone does.
  stage=$out/stage
  dpkg-deb -x "$python" "$stage"
  dpkg-deb -x "$zone" "$stage"
  want=$("$stage/usr/bin/tarvik-zone" --digits 17 52.5 | cut -f 2,3)
  (cd "$out" && PYTHONPATH="$stage/usr/lib/python3/dist-packages" PYTHONDONTWRITEBYTECODE=1 "$TARVIK_PYTHON" - "$stage" "$want" <<'CHECK'
import sys
import tarvik
assert tarvik.__file__.startswith(sys.argv[1]), tarvik.__file__
psi, z = sys.argv[2].split("\t")
assert tarvik.zone(52.5) == (float(psi), float(z)), (tarvik.zone(52.5), psi, z)
CHECK
  ) || fail "python3-tarvik, unpacked, does not import or compute as tarvik-zone"
fi

# Programs of other projects built against the unpacked library packages (not where the library
# is a sanitizer build's, which every program would have to load the sanitizer's run-time for).
if ! ldd "$unpacked/usr/lib/$multiarch/libtarvik.so.1" | grep -q -E 'lib(a|ub)san'; then
  "$(dirname "${BASH_SOURCE[0]}")/../capi/consumers.sh" "$unpacked/usr" "$unpacked" >/dev/null
fi
# Its pkg-config file is for /usr, whose folders pkg-config leaves out of the flags.
grep -q '^prefix=/usr$' "$unpacked/usr/lib/$multiarch/pkgconfig/tarvik.pc" ||
  fail "libtarvik-dev's tarvik.pc: $(head -n 3 "$unpacked/usr/lib/$multiarch/pkgconfig/tarvik.pc")"

echo "packages tarvik (Depends: $depends), tarvik-zone (Depends: $zone_depends), libtarvik1 (Depends: $library_depends)" \
  "and libtarvik-dev${TARVIK_PYTHON:+ and python3-tarvik (Depends: $python_depends)}; lintian content"
