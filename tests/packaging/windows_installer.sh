#!/usr/bin/env bash
# The Windows installer under Wine, as a user meets it: msiexec installs Tarvik into Program Files
# with a Start-menu shortcut; the installed Tarvik.exe starts and keeps running; msiexec /x takes
# every file, the shortcut, the folder and the product's registry key away again.
#   windows_installer.sh tarvik-VERSION-x64.msi WINE-RUN
set -euo pipefail
msi=$1
wine_run=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -f "$msi" ] || fail "no installer $msi"
windows_path() { local path; path=$(realpath "$1"); printf 'Z:%s' "${path//\//\\}"; }

# The prefix exists once wine-run has run something in it.
"$wine_run" cmd /c exit 0
prefix=${WINEPREFIX:-${TMPDIR:-/tmp}/tarvik-wine-$(id -u)}
folder="$prefix/drive_c/Program Files/Tarvik"
# The Start menu of all users, where Windows puts the shortcut of a per-machine package; Wine puts it
# into the installing user's.
shortcut_exists() {
  local file
  for file in "$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tarvik.lnk" \
              "$prefix"/drive_c/users/*/AppData/Roaming/Microsoft/Windows/"Start Menu"/Programs/Tarvik.lnk; do
    [ -f "$file" ] && return 0
  done
  return 1
}
registry_key='HKLM\Software\Tarvik'
trap '"$wine_run" msiexec /x "$(windows_path "$msi")" /qn >/dev/null 2>&1 || true' EXIT

"$wine_run" msiexec /i "$(windows_path "$msi")" /qn || fail "msiexec /i failed"
for file in Tarvik.exe tarvik-zone.exe LICENSE.txt tarvik-zone.txt; do
  [ -f "$folder/$file" ] || fail "$file is not installed in Program Files\\Tarvik"
done
shortcut_exists || fail "no Start-menu shortcut Tarvik"
"$wine_run" reg query "$registry_key" >/dev/null 2>&1 || fail "no registry key $registry_key"

# The installed programs run: tarvik-zone answers with psi(45) = 44.808153808239148 (40-digit
# reference), the window starts and stays up.
answer=$("$wine_run" "C:\\Program Files\\Tarvik\\tarvik-zone.exe" 45 | tr -d '\r')
[[ "$answer" == "45"$'\t'"44.80815380823915"$'\t'* ]] || fail "the installed tarvik-zone.exe answers \"$answer\""
"$wine_run" "C:\\Program Files\\Tarvik\\Tarvik.exe" -platform offscreen &
window=$!
sleep 5
kill -0 "$window" 2>/dev/null || fail "the installed Tarvik.exe did not keep running"
kill "$window"
wait "$window" 2>/dev/null || true

"$wine_run" msiexec /x "$(windows_path "$msi")" /qn || fail "msiexec /x failed"
trap - EXIT
[ ! -e "$folder" ] || fail "uninstalling left $(ls -A "$folder" | tr '\n' ' ') in Program Files\\Tarvik"
! shortcut_exists || fail "uninstalling left the shortcut"
! "$wine_run" reg query "$registry_key" >/dev/null 2>&1 || fail "uninstalling left $registry_key"
echo "the installer installed Tarvik with its shortcut, and uninstalling left nothing"
