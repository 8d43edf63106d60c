#!/usr/bin/env bash
# Writes COUNT random latitudes (default 4,000), one a line: up to 11 decimals, from -90 to 90,
# from a fixed seed, so that every test and benchmark that compares two builds reads the same set.
#   random_latitudes.sh [COUNT]
set -euo pipefail
awk -v n="${1:-4000}" 'BEGIN { srand(20261213); for (i = 0; i < n; i++) printf "%.*f\n", int(rand() * 12), rand() * 180 - 90 }'
