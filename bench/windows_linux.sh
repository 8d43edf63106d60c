#!/usr/bin/env bash
# How many of a set of random latitudes tarvik-zone.exe (mingw-w64's C library, under Wine) and
# tarvik-zone (glibc) write with other digits in psi or z:
#   windows_linux.sh LINUX_PROGRAM WINDOWS_PROGRAM [COUNT]
# The latitudes are the shell test's kind: up to 11 decimals, from -90 to 90, a fixed seed. Both
# programs print every value to the bit and take no elementary function from their C library, so
# the count is 0 unless a build's arithmetic differs.
set -euo pipefail
linux=$1 windows=$2 count=${3:-4000}
runner=$(cd "$(dirname "${BASH_SOURCE[0]}")/../cmake" && pwd)/wine-run
support=$(cd "$(dirname "${BASH_SOURCE[0]}")/../tests/support" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"   # a relative name, which the Windows program reads under Wine too
"$support/random_latitudes.sh" "$count" >random.txt
"$linux" -i random.txt >linux.txt
"$runner" "$windows" -i random.txt | tr -d '\r' >windows.txt
cmp -s <(cut -f 1 linux.txt) <(cut -f 1 windows.txt) || { echo "the two builds read other latitudes" >&2; exit 1; }
differing=$(paste linux.txt windows.txt | awk -F '\t' '$2 != $5 || $3 != $6' | wc -l)
awk -v d="$differing" -v n="$count" 'BEGIN { printf "Windows against Linux: %d of %d random latitudes (%.1f %%) with other digits in psi or z\n", d, n, 100 * d / n }'
