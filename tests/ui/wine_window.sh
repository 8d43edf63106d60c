#!/usr/bin/env bash
# Tarvik.exe under Wine as a Windows user meets it: Qt's windows platform, an X server with a
# window manager, German regional settings (GetLocaleInfoA answers ","). The window appears
# centred; "52,5" and Enter give psi and z; a typed "." is dropped; an empty box brings the
# warning in English and, after a switch to "deutsch", in German, with the German captions; the
# results are copied with the keyboard. What the window shows is read through the clipboard, as a
# user would copy it. Runs inside with_xvfb.sh; TARVIK_SCREENSHOT names a PNG to take at the end.
#   wine_window.sh Tarvik.exe WINE-RUN
set -euo pipefail
program=$1
wine_run=$2

openbox >/dev/null 2>&1 &
pids=($!)
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

fail() { echo "FAIL: $*" >&2; exit 1; }
# Keys one at a time: Wine takes each in its own time, and may lose a key that comes too soon.
press() { local key; for key in "$@"; do xdotool key "$key"; sleep 0.3; done; }
# The visible windows whose title, as the window manager shows it (_NET_WM_NAME, UTF-8), is $1
# exactly, once there is one, waited for up to $2 seconds (a minute by default: the first start
# of a Wine prefix takes a while). xdotool matches the old Latin-1 title, in which Wine writes "a"
# for "ä", so it looks for the title's ASCII beginning.
# A window given as $3 does not count.
find_windows() {
  local title=$1 ascii=${1%%[!A-Za-z0-9 ]*} window
  for _ in $(seq "$(( ${2:-60} * 5 ))"); do
    for window in $(xdotool search --onlyvisible --name "^$ascii" 2>/dev/null | grep -vx "${3:-none}"); do
      [ "$(xprop -id "$window" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')" = "$title" ] &&
        echo "$window"
    done | grep . && return 0
    sleep 0.2
  done
  return 1
}
find_window() { find_windows "$@" | head -n 1; }

# What Ctrl+C put on the clipboard, once it contains $1, or after five seconds.
clipboard_after_copy() {
  local text=""
  for _ in $(seq 50); do
    xdotool key --clearmodifiers ctrl+c
    text=$(xclip -o -selection clipboard 2>/dev/null | tr -d '\r' || true)
    [[ "$text" == *"$1"* ]] && { printf '%s' "$text"; return 0; }
    sleep 0.1
  done
  printf '%s' "$text"
  return 1
}
expect_copy() {  # WHAT EXPECTED: Ctrl+C copies exactly EXPECTED
  local text
  text=$(clipboard_after_copy "$2") || true
  [ "$text" = "$2" ] || fail "$1: copied \"$text\", not \"$2\""
}
# Empties the clipboard, so that a copy that does not happen is not taken for one that did.
clear_clipboard() { printf '' | xclip -selection clipboard; }

# German regional settings for the program alone: Wine takes them from LC_ALL.
LC_ALL=de_DE.UTF-8 "$wine_run" --display "$program" &
pids+=($!)
window=$(find_window 'Ellipsoid Zone Area') || true
[ -n "$window" ] || fail "no window titled \"Ellipsoid Zone Area\""
xdotool windowactivate --sync "$window"

# Centred: the middle of the frame (the client area and the window manager's frame around it)
# at the screen's middle, within the few pixels by which the window manager's frame differs from
# the one that Windows' metrics give the program.
read -r left top < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }')
read -r width height < <(xwininfo -id "$window" | awk '/^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print w, h }')
read -r frame_left frame_right frame_top frame_bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')
read -r screen_width screen_height < <(xdotool getdisplaygeometry)
dx=$(( (left - frame_left) + (width + frame_left + frame_right) / 2 - screen_width / 2 ))
dy=$(( (top - frame_top) + (height + frame_top + frame_bottom) / 2 - screen_height / 2 ))
[ "${dx#-}" -le 12 ] && [ "${dy#-}" -le 12 ] ||
  fail "not centred: ${width}x${height} at $left,$top with frame $frame_left,$frame_right,$frame_top,$frame_bottom"

# The focus starts on "english"; Tab moves into the box and selects its text. A full stop is no
# separator under German settings and is dropped.
xdotool key Tab
sleep 0.3
xdotool type --delay 50 '.52,5'
clear_clipboard
press ctrl+a
expect_copy "the box" "52,5"
xdotool key Return
# Tab from the box: the button, then the results, each of whose whole value Tab selects.
press Tab Tab
expect_copy "psi" "52,3145300315623"
press Tab
expect_copy "z" "201950198275512"

# The box emptied and Enter: a warning titled TITLE that says TEXT, copied from the message box,
# then closed with Enter; the focus goes back to the box.
warning_in() {  # TITLE TEXT
  press BackSpace Return
  local box
  box=$(find_windows "$1" 20 "$window" | head -n 1) || true
  [ -n "$box" ] || fail "no warning titled \"$1\""
  clear_clipboard
  clipboard_after_copy "$2" >/dev/null || fail "the warning does not say \"$2\""
  press Return
}
# Back from z to the box: psi, the button, the box.
press shift+Tab shift+Tab shift+Tab
warning_in 'Ellipsoid Zone Area' 'is not a number'

# German: from the box back to the option group, and the arrow key selects "deutsch".
press shift+Tab Down
german=$(find_window 'Ellipsoid Zonenfläche') || true
[ "$german" = "$window" ] || fail "the title did not switch to German"
press Tab
warning_in 'Ellipsoid Zonenfläche' 'ist keine Zahl'

if [ -n "${TARVIK_SCREENSHOT:-}" ]; then
  xdotool type --delay 50 '52,5'
  press Return
  sleep 1
  import -window root "$TARVIK_SCREENSHOT"
fi
echo "Tarvik.exe under Wine: centred, 52,5 calculated, a full stop dropped, warnings in both languages, results copied"
