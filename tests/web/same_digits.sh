#!/usr/bin/env bash
# The web library against the native tarvik-zone: 4,000 random latitudes (the shell test's) and
# the half-degree table, every psi and z to all 17 digits, i.e. to the bit.
#   same_digits.sh NODE TARVIK_MJS TARVIK_ZONE
set -euo pipefail
node=$1 library=$2 zone=$3
[ -x "$zone" ] || { echo "FAIL: no native tarvik-zone to compare with ($zone)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$(dirname "${BASH_SOURCE[0]}")/../support/random_latitudes.sh" >"$work/random.txt"
{ "$zone" --digits 17 -i "$work/random.txt"; "$zone" --digits 17 --from -90 --to 90 --step 0.5; } >"$work/native.txt"
"$node" "$(dirname "${BASH_SOURCE[0]}")/same_digits.mjs" "$library" "$work/native.txt"
