#!/usr/bin/env bash
# Instructions of each program's main thread from its start to the end of its first paint (the
# first flush of a window's backing store to the X server), counted by callgrind, which counts the
# same for the same binary and input whatever else the machine does. Prints each count and the
# ratios of the first program's to each other's. Runs inside an X server (and, for the figures of
# bench/README.md, a session bus).
#   instructions.sh PROGRAM PROGRAM...
set -euo pipefail

count() {  # PROGRAM
  local out
  out=$(mktemp -d)
  valgrind --tool=callgrind --separate-threads=yes --dump-after='QBackingStore::flush*' \
    --callgrind-out-file="$out/cg" "$1" >"$out/log" 2>&1 &
  local pid=$!
  # The first dump of the main thread is written when the first flush returns.
  for _ in $(seq 600); do
    [ -s "$out/cg.1-01" ] && grep -q '^totals:' "$out/cg.1-01" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  local total
  total=$(sed -n 's/^totals: *//p' "$out/cg.1-01" 2>/dev/null)
  rm -rf "$out"
  [ -n "$total" ] || { echo "no first paint counted for $1" >&2; exit 1; }
  echo "$total"
}

programs=("$@")
counts=()
for program in "${programs[@]}"; do
  counts+=("$(count "$program")")
done
for i in "${!programs[@]}"; do
  echo "${programs[i]}: ${counts[i]} instructions on the main thread to its first paint"
done
for ((i = 1; i < ${#programs[@]}; i++)); do
  awk -v a="${counts[0]}" -v b="${counts[i]}" -v name="${programs[i]}" \
    'BEGIN { printf "against %s: instruction ratio %.3f\n", name, a / b }'
done
