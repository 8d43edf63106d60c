#!/usr/bin/env bash
# The library's results against tarvik-zone's, for the reference latitudes, the hardest latitudes
# of tests/core/data and a grid, on four ellipsoids and to 1, 2, 9, 15, 16 and 17 digits: the
# texts alike, and to 17 digits (which tell every double apart) the doubles too. The same for the
# quantities derived from the zone area: bands and cells, authalic latitudes, their inverses and
# the latitudes of zone areas, on the hardest arguments of tests/core/data and cases of their own,
# on two ellipsoids to 2, 15, 16 and 17 digits.
#   same_bits.sh TEST_PROGRAM ZONE [EMULATOR...]
# With an emulator (Wine, for the Windows build) both programs run through it; ZONE_HOST, where
# set, names tarvik-zone built for this machine, which the library is compared with as well.
set -euo pipefail
test_program=$1 zone=$2
shift 2
runner=("$@")
data=$(cd "$(dirname "${BASH_SOURCE[0]}")/../core/data" && pwd)
hardest=$data/hardest_latitudes.txt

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

# The hardest arguments of one function of hardest_areas.txt, its columns 2 and 3 as given.
hardest_of() { grep "^$1"$'\t' "$data/hardest_areas.txt" | cut -f2-"$2" | tr '\t' ' ' |
               while read -r -a x; do printf '%.17g' "${x[0]}"; [ "$2" = 2 ] || printf '\t%.17g' "${x[1]}"; echo; done; }
# Bands (and cells, by tarvik-zone's --longitude-step): both signs, equal parallels, the poles,
# across the equator, the narrowest, and the rows of a coarse grid.
{
  printf '%s\t%s\n' 60 60.0001 60.0001 60 -90 90 90 -90 0 0 -0 0 45 45 -1e-9 1e-9 89.99 90 \
    4.9406564584124654e-324 0 45 45.000000000000007 -33.87 52.5 1e-300 2e-300
  hardest_of band 3
  LC_ALL=C seq -90 7.5 82.5 | while read -r phi; do printf '%s\t%s\n' "$phi" "$(LC_ALL=C awk "BEGIN{print $phi + 7.5}")"; done
} >bands.txt
# Latitudes for the authalic latitude, authalic latitudes for its inverse (the limits, tiny ones,
# the hardest), and zone areas (within the smallest pole's zone, Bessel's 254975357060718.78).
{
  printf '%s\n' 0 -0 90 -90 45 -30 1e-5 1e-300 4.9406564584124654e-324 89.999999999999986
  hardest_of authalic 2
  LC_ALL=C seq -89.5 3.7 89.9
} >authalic.txt
{
  printf '%s\n' 0 -0 90 -90 44.8717 30 1e-5 1e-300 4.9406564584124654e-324 89.999999999999986
  hardest_of inverse-authalic 2
  LC_ALL=C seq -89.5 3.7 89.9
} >inverse.txt
{
  printf '%s\n' 0 -0 1e14 -2.5e14 254975357060718.75 -254975357060718.75 1 4.9406564584124654e-324 1e-300
  hardest_of latitude-of-zone 2
  LC_ALL=C seq -2.5e14 1.3e13 2.5e14
} >areas.txt
derived=("band:bands.txt:--band" "cell-120:bands.txt:--longitude-step 1/120" "cell-360:bands.txt:--longitude-step 360"
         "authalic:authalic.txt:--authalic" "inverse:inverse.txt:--inverse-authalic" "area:areas.txt:--from-area")

ellipsoids=(bessel grs80 wgs84 custom)
derived_ellipsoids=(bessel custom)   # as derived_compared in the test program
derived_digits=(17 16 15 2)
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
  local program=$1 key digits quantity name input options
  shift
  for key in "${ellipsoids[@]}"; do
    for digits in 17 1 2 9 15 16; do
      # shellcheck disable=SC2046
      run "$key-$digits.txt" "$@" "$program" $(arguments "$key") --digits "$digits" -i lat.txt
      # The derived quantities on two ellipsoids and to four counts of digits, which the runs of
      # tarvik-zone under Wine make long enough.
      [[ " ${derived_ellipsoids[*]} " == *" $key "* && " ${derived_digits[*]} " == *" $digits "* ]] || continue
      for quantity in "${derived[@]}"; do
        IFS=: read -r name input options <<<"$quantity"
        # shellcheck disable=SC2046,SC2086
        run "$key-$digits-$name.txt" "$@" "$program" $(arguments "$key") $options --digits "$digits" -i "$input"
      done
    done
  done
  run report.txt "${runner[@]}" "$test_program" compare . || { cat report.txt; return 1; }
  cat report.txt
}

compare "$zone" "${runner[@]}"
if [ -n "${ZONE_HOST:-}" ]; then
  compare "$ZONE_HOST"
fi
