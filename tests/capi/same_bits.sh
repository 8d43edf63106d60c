#!/usr/bin/env bash
# The library's results against tarvik-zone's, for the reference latitudes, the hardest latitudes
# of tests/core/data and a grid, on four ellipsoids and to 1, 2, 9, 15, 16 and 17 digits: the
# texts alike, and to 17 digits (which tell every double apart) the doubles too.
#   same_bits.sh TEST_PROGRAM ZONE [EMULATOR...]
# With an emulator (Wine, for the Windows build) both programs run through it; ZONE_HOST, where
# set, names tarvik-zone built for this machine, which the library is compared with as well.
set -euo pipefail
test_program=$1 zone=$2
shift 2
runner=("$@")
hardest=$(cd "$(dirname "${BASH_SOURCE[0]}")/../core/data" && pwd)/hardest_latitudes.txt

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"   # relative names: a Windows program reads them under Wine too

# Every latitude with 17 significant digits, which read back as the same double; the hardest
# latitudes are written in hexadecimal.
{
  printf '%s\n' 0 -0 30 45 60 90 -45 -90 52.5 -33.87 1e-5 1e-300 4.9406564584124654e-324 89.999999999999986
  grep -v '^#' "$hardest" | cut -f1 | while read -r latitude; do printf '%.17g\n' "$latitude"; done
  LC_ALL=C seq -89.9 0.7 89.9
} >lat.txt

ellipsoids=(bessel grs80 wgs84 custom)
arguments() {
  case $1 in
    custom) echo "-a 6378388 -f 1/297" ;;
    *) echo "--ellipsoid $1" ;;
  esac
}

# Under Wine a program now and then loses its connection to Wine's server before it runs ("wine
# client error: ..."), Wine's fault and not the program's: that run is made again (as in
# tests/cli/zone_cli.sh).
# run OUTPUT COMMAND...: COMMAND's standard output into OUTPUT; fails as the command fails.
run() {
  local output=$1 try status
  shift
  for try in 1 2 3; do
    status=0
    "$@" >"$output" 2>errors.txt || status=$?
    grep -q '^wine client error' errors.txt || break
  done
  cat errors.txt >&2
  return "$status"
}

# compare ZONE RUNNER...: tarvik-zone's outputs into this folder, then the test program on them.
compare() {
  local program=$1 key digits
  shift
  for key in "${ellipsoids[@]}"; do
    for digits in 17 1 2 9 15 16; do
      # shellcheck disable=SC2046
      run "$key-$digits.txt" "$@" "$program" $(arguments "$key") --digits "$digits" -i lat.txt
    done
  done
  run report.txt "${runner[@]}" "$test_program" compare . || { cat report.txt; return 1; }
  cat report.txt
}

compare "$zone" "${runner[@]}"
if [ -n "${ZONE_HOST:-}" ]; then
  compare "$ZONE_HOST"
fi
