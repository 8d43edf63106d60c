#!/usr/bin/env bash
# The program itself in a real X server: it must open its window, titled and viewable, and end
# with status 0 when the window is closed. Runs inside tests/support/with_xvfb.sh.
set -euo pipefail
program=$1
probe=$2

"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

"$probe" "Ellipsoid Zone Area" 20

for _ in $(seq 100); do
  if ! kill -0 "$pid" 2>/dev/null; then
    status=0
    wait "$pid" || status=$?
    echo "program ended with status $status after its window was closed"
    exit "$status"
  fi
  sleep 0.1
done
echo "program still running 10 s after its window was asked to close" >&2
exit 1
