#!/usr/bin/env bash
# tarvik-zone's throughput and memory, measured side by side in one run:
#  - 10^6 latitudes from a file, in alternating rounds of tarvik-zone, the bare loop
#    (zone_bare_loop) and PROJ's cct on the geocentric latitude alone, each writing its output to
#    a file, as a geodesist's run does; the median wall time of each and the ratios;
#  - how often the zone computation needed its exact evaluation on that file;
#  - the peak resident memory of tarvik-zone for a file of 10 lines and one of 10^7 lines.
# With a fourth argument, an earlier build of tarvik-zone, that one takes part in the rounds too,
# and its time is compared with this build's.
#   zone_throughput.sh TARVIK_ZONE ZONE_BARE_LOOP [ROUNDS [EARLIER_TARVIK_ZONE]]
set -euo pipefail
zone=$1 bare=$2 rounds=${3:-11} earlier=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Latitudes with six decimals, the same file for every program and round.
awk 'BEGIN { srand(42); for (i = 0; i < 1000000; i++) printf "%.6f\n", rand() * 180 - 90 }' >"$work/lat.txt"

seconds() {  # COMMAND...: the wall time of one run, output to a file
  local start end
  start=$(date +%s.%N)
  "$@" >"$work/out.txt"
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

declare -A times
names=(tarvik-zone bare-loop cct)
[ -z "$earlier" ] || names+=(earlier)
for ((round = 0; round < rounds; round++)); do
  # Each round starts with another program.
  for ((k = 0; k < ${#names[@]}; k++)); do
    name=${names[(round + k) % ${#names[@]}]}
    case "$name" in
      tarvik-zone) t=$(seconds "$zone" -i "$work/lat.txt") ;;
      earlier) t=$(seconds "$earlier" -i "$work/lat.txt") ;;
      bare-loop) t=$(seconds "$bare" "$work/lat.txt") ;;
      cct) t=$(seconds cct -c 1,1 -z 0 -t 0 -d 15 +proj=geoc +a=6377397.155 +f=0.003342773182 "$work/lat.txt") ;;
    esac
    times[$name]+="$t "
  done
done
for name in "${names[@]}"; do
  m=$(tr ' ' '\n' <<<"${times[$name]}" | grep . | median)
  printf '%-12s median %.3f s over %d rounds for 10^6 latitudes\n' "$name" "$m" "$rounds"
  eval "median_${name//-/_}=$m"
done
awk -v z="$median_tarvik_zone" -v b="$median_bare_loop" -v c="$median_cct" 'BEGIN {
  printf "tarvik-zone / bare loop: %.2f (target at most 1.5)\n", z / b
  printf "cct / tarvik-zone: %.2f (target at least 5)\n", c / z }'
[ -z "$earlier" ] ||
  awk -v z="$median_tarvik_zone" -v e="$median_earlier" 'BEGIN { printf "tarvik-zone / the earlier build: %.2f\n", z / e }'
"$bare" "$work/lat.txt" --paths 2>&1 >/dev/null | sed 's/^/the zone computation on these 10^6 latitudes: /'

# Peak resident memory for 10 lines and for 10^7 lines.
head -n 10 "$work/lat.txt" >"$work/ten.txt"
for ((i = 0; i < 10; i++)); do cat "$work/lat.txt"; done >"$work/many.txt"
peak() { /usr/bin/time -f %M "$zone" -i "$1" 2>&1 >/dev/null | tail -n 1; }
ten=$(peak "$work/ten.txt")
many=$(peak "$work/many.txt")
echo "peak resident memory: $ten KiB for 10 lines, $many KiB for 10^7 lines, $((many - ten)) KiB more (target at most 1024)"
