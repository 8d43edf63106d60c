#!/usr/bin/env bash
# Runs the fuzzer for a bounded time on a working corpus seeded from the kept one.
set -euo pipefail
fuzzer=$1 work=$2 seeds=$3 seconds=$4
mkdir -p "$work"
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=256 \
     -print_final_stats=1 "$work" "$seeds"
