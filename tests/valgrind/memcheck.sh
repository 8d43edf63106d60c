#!/usr/bin/env bash
# One run of the real program under valgrind memcheck, in an X server of its own: start,
# calculate, bad input (its warning closed), switch the language, close. Passes when memcheck
# finds no error beyond the library reports named in the suppressions file. Runs inside
# tests/support/with_xvfb.sh.
set -euo pipefail
program=$1 probe=$2 suppressions=$3
log=$(mktemp -d)
trap 'rm -rf "$log"' EXIT

valgrind --tool=memcheck --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite \
  --show-leak-kinds=definite --child-silent-after-fork=yes --num-callers=40 \
  --suppressions="$suppressions" --log-file="$log/memcheck.log" "$program" &
pid=$!

windows() { xdotool search --onlyvisible --name "^Ellipsoid Zone Area$" 2>/dev/null | wc -l; }
wait_for_windows() {  # COUNT STAGE: until so many windows carry the English title, 60 s at most
  for _ in $(seq 600); do [ "$(windows)" -eq "$1" ] && return 0; sleep 0.1; done
  echo "timed out waiting for $1 window(s) $2" >&2
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  tail -n 30 "$log/memcheck.log" >&2
  exit 1
}

# Keys typed into the focused window queue up in the X server and reach the program in order,
# however slowly it runs under memcheck; only the windows appearing and going are waited for.
wait_for_windows 1 "at start"
main=$(xdotool search --onlyvisible --name '^Ellipsoid Zone Area$')
xdotool windowfocus --sync "$main"
xdotool key Tab
xdotool type --delay 100 "52,5"
xdotool key Return            # calculate
xdotool key ctrl+a
xdotool type ","
xdotool key Return            # no number: the warning opens
wait_for_windows 2 "for the warning"
warning=$(xdotool search --onlyvisible --name '^Ellipsoid Zone Area$' | grep -vx "$main")
xdotool windowfocus --sync "$warning"
xdotool key --window "$warning" Return   # and closes
wait_for_windows 1 "after the warning"
xdotool windowfocus --sync "$main"
xdotool key shift+Tab Down    # to the language options, then German
"$probe" "Ellipsoid Zonenfläche" 60

status=0
wait "$pid" || status=$?
grep -E "ERROR SUMMARY|definitely lost:" "$log/memcheck.log" | sed 's/^==[0-9]*== //'
if [ "$status" -ne 0 ]; then
  cat "$log/memcheck.log" >&2
  echo "memcheck found errors (exit status $status)" >&2
  exit 1
fi
