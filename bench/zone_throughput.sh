#!/usr/bin/env bash
# tarvik-zone's throughput and memory, measured side by side in one run:
#  - 10^6 latitudes from a file, in alternating rounds of tarvik-zone (its default shortest texts,
#    and --digits 15 and --digits 17), the bare loop (zone_bare_loop) and PROJ's cct on the
#    geocentric latitude alone, each writing its output to a file, as a geodesist's run does; the
#    median wall time of each and the ratios, with tarvik-zone's time beyond the bare loop's;
#  - how often the zone computation needed its exact evaluation on that file;
#  - the peak resident memory of tarvik-zone for a file of 10 lines and one of 10^7 lines.
# With a fourth argument, an earlier build of tarvik-zone, that one takes part in the rounds too
# (with the same three digit settings), and its times are compared with this build's.
#   zone_throughput.sh TARVIK_ZONE ZONE_BARE_LOOP [ROUNDS [EARLIER_TARVIK_ZONE]]
set -euo pipefail
zone=$1 bare=$2 rounds=${3:-11} earlier=${4:-}
# A run's failure inside the timing's command substitution would go unnoticed, and its time count.
for program in "$zone" "$bare" ${earlier:+"$earlier"}; do
  [ -x "$program" ] || { echo "zone_throughput.sh: $program is no program" >&2; exit 2; }
done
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
names=(tarvik-zone digits-15 digits-17 bare-loop cct)
[ -z "$earlier" ] || names+=(earlier earlier-15 earlier-17)
for ((round = 0; round < rounds; round++)); do
  # Each round starts with another program.
  for ((k = 0; k < ${#names[@]}; k++)); do
    name=${names[(round + k) % ${#names[@]}]}
    case "$name" in
      tarvik-zone) t=$(seconds "$zone" -i "$work/lat.txt") ;;
      digits-15) t=$(seconds "$zone" --digits 15 -i "$work/lat.txt") ;;
      digits-17) t=$(seconds "$zone" --digits 17 -i "$work/lat.txt") ;;
      earlier) t=$(seconds "$earlier" -i "$work/lat.txt") ;;
      earlier-15) t=$(seconds "$earlier" --digits 15 -i "$work/lat.txt") ;;
      earlier-17) t=$(seconds "$earlier" --digits 17 -i "$work/lat.txt") ;;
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
awk -v z="$median_tarvik_zone" -v b="$median_bare_loop" -v c="$median_cct" \
    -v d15="$median_digits_15" -v d17="$median_digits_17" 'BEGIN {
  printf "tarvik-zone / bare loop: %.3f (target at most 1.15), %.0f ns a line beyond it\n", z / b, (z - b) * 1000
  printf "--digits 15 / the default texts: %.2f, --digits 17 / the default texts: %.2f (targets at most 1.3)\n", d15 / z, d17 / z
  printf "cct / tarvik-zone: %.2f (target at least 8)\n", c / z }'
[ -z "$earlier" ] ||
  awk -v z="$median_tarvik_zone" -v e="$median_earlier" -v b="$median_bare_loop" \
      -v d15="$median_digits_15" -v d17="$median_digits_17" -v e15="$median_earlier_15" -v e17="$median_earlier_17" 'BEGIN {
    printf "the earlier build: / bare loop %.3f, %.0f ns a line beyond it; --digits 15 / its default %.2f, --digits 17 %.2f\n",
      e / b, (e - b) * 1000, e15 / e, e17 / e
    printf "this build / the earlier: default %.2f, --digits 15 %.2f, --digits 17 %.2f\n", z / e, d15 / e15, d17 / e17 }'
"$bare" "$work/lat.txt" --paths 2>&1 >/dev/null | sed 's/^/the zone computation on these 10^6 latitudes: /'

# Peak resident memory for 10 lines and for 10^7 lines.
head -n 10 "$work/lat.txt" >"$work/ten.txt"
for ((i = 0; i < 10; i++)); do cat "$work/lat.txt"; done >"$work/many.txt"
peak() { /usr/bin/time -f %M "$zone" -i "$1" 2>&1 >/dev/null | tail -n 1; }
ten=$(peak "$work/ten.txt")
many=$(peak "$work/many.txt")
echo "peak resident memory: $ten KiB for 10 lines, $many KiB for 10^7 lines, $((many - ten)) KiB more (target at most 1024)"
