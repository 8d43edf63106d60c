#!/usr/bin/env bash
# The page's road from a typed latitude to the texts shown, under English settings, against the
# window's texts as tarvik-zone writes them with --digits 15 (both the exact values rounded, the
# page's from the WebAssembly build): 4,000 random latitudes, the half-degree table and 20,000
# latitudes towards the poles. Then the number texts of other languages against the window's.
#   number_texts.sh NODE SITE_SOURCE LIBRARY TARVIK_ZONE
set -euo pipefail
node=$1 site=$2 library=$3 zone=$4
[ -x "$zone" ] || { echo "FAIL: no native tarvik-zone to compare with ($zone)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
  "$(dirname "${BASH_SOURCE[0]}")/../support/random_latitudes.sh"
  awk 'BEGIN { srand(20261214); for (i = 0; i < 20000; i++) printf "%.*f\n", 3 + int(rand() * 10), 60 + rand() * 30 }'
} >"$work/latitudes.txt"
{ "$zone" --digits 15 -i "$work/latitudes.txt"; "$zone" --digits 15 --from -90 --to 90 --step 0.5; } >"$work/window.txt"
"$node" "$(dirname "${BASH_SOURCE[0]}")/number_texts.mjs" "$site" "$library" "$work/window.txt"
