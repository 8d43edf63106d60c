#!/usr/bin/env bash
# The real program on a desktop as users meet it: an X server with a window manager (openbox),
# keys typed through the X server. Checks that dead keys compose nothing into the latitude box
# and that the caret survives a switch to another window and back. What the box holds is read
# through the clipboard, as a user would copy it. Runs inside with_xvfb.sh.
#   desktop_session.sh PROGRAM
set -euo pipefail
program=$1

openbox >/dev/null 2>&1 &
openbox_pid=$!
pids=("$openbox_pid")
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
# The window manager has taken over once it names itself on the root window.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

"$program" &
pids+=($!)
window=$(xdotool search --sync --onlyvisible --name '^Ellipsoid Zone Area$' | head -n 1)
xdotool windowactivate --sync "$window"

fail() { echo "FAIL: $*" >&2; exit 1; }

# The whole text of the box, copied as a user would (Ctrl+A, Ctrl+C), once it equals $1 or
# after five seconds.
box_text_becomes() {
  local text=""
  for _ in $(seq 50); do
    xdotool key --clearmodifiers ctrl+a ctrl+c
    text=$(xclip -o -selection clipboard 2>/dev/null || true)
    [ "$text" = "$1" ] && return 0
    sleep 0.1
  done
  echo "the box holds \"$text\", not \"$1\"" >&2
  return 1
}

# Into the box with the mouse: the preset text is selected and the first key replaces it.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --sync $((X + 250)) $((Y + 200)) click 1

# Dead acute then e composes "é", dead circumflex then a composes "â": neither gets in.
xdotool key dead_acute e 4 dead_circumflex a 5
box_text_becomes "45" || fail "composed letters got into the box"

# The caret between 4 and 5; away to another window and back; a digit goes in at the caret.
xdotool key End Left
xmessage -name other-window "another window" &
pids+=($!)
other=$(xdotool search --sync --onlyvisible --classname '^other-window$' | head -n 1)
xdotool windowactivate --sync "$other"
xdotool windowactivate --sync "$window"
xdotool key 9
box_text_becomes "495" || fail "coming back to the window selected the text"

echo "dead keys composed nothing into the box, and the caret survived a switch of windows"
