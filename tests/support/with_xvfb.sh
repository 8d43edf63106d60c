#!/usr/bin/env bash
# Runs a command in an X server of its own: Xvfb picks a free display itself (-displayfd), so
# that a server still shutting down from an earlier test is never mistaken for a free one, and
# never resets (-noreset): by default an X server resets whenever its last client leaves, and a
# short-lived client such as xdotool would then make a program that connects a moment later
# find no server.
#   with_xvfb.sh WIDTHxHEIGHT COMMAND [ARGS...]
set -euo pipefail
size=$1
shift
auth=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$auth"' EXIT

Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$auth/display" 2>"$auth/server.log" &
server=$!
for _ in $(seq 100); do
  [ -s "$auth/display" ] && break
  kill -0 "$server" 2>/dev/null || { cat "$auth/server.log" >&2; exit 1; }
  sleep 0.1
done
[ -s "$auth/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$auth/display")"
status=0
"$@" || status=$?
if [ "$status" -ne 0 ]; then
  kill -0 "$server" 2>/dev/null || echo "the X server on $DISPLAY had ended" >&2
  cat "$auth/server.log" >&2
fi
exit "$status"
