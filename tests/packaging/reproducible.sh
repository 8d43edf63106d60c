#!/usr/bin/env bash
# Two builds of the same source give the same bytes: this build's packages against those of a
# second build of a copy of the source, in another folder and at another time. On Linux the four
# Debian packages; for Windows Tarvik.exe, tarvik-zone.exe, the zip and the installer. diffoscope
# names what differs, where a file does.
#   reproducible.sh SOURCE BUILD PRESET [CACHE-SETTING...]     (-DTARVIK_QT_WINDOWS=..., say)
set -euo pipefail
source=$1 build=$2 preset=$3
shift 3
settings=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# The builder's own date would hold for both builds; the test is of the release's.
unset SOURCE_DATE_EPOCH

# The source without its builds and history, in a folder of another name and depth.
copy="$work/another/source-copy"
mkdir -p "$copy"
(cd "$source" && tar -c --exclude=./build --exclude=./.git .) | tar -x -C "$copy"
cmake -S "$copy" --preset "$preset" -DBUILD_TESTING=OFF -DTARVIK_BENCH=OFF "${settings[@]}" >/dev/null
cmake --build "$copy/build/$preset" >"$work/build.log" 2>&1 || { tail -n 20 "$work/build.log" >&2; fail "the second build failed"; }

pack() {  # BUILD FOLDER: the packages of a build into a folder
  mkdir -p "$2"
  (cd "$1" && cpack --config CPackConfig.cmake -B "$2" >/dev/null)
  rm -rf "$2/_CPack_Packages"
}
pack "$build" "$work/first"
pack "$copy/build/$preset" "$work/second"
if [ "$preset" = windows ]; then
  for file in Tarvik.exe tarvik-zone.exe "$(cd "$build" && echo tarvik-*-x64.msi)"; do
    [ -f "$build/$file" ] || continue
    cp "$build/$file" "$work/first/"
    cp "$copy/build/$preset/$file" "$work/second/"
  done
fi

files=$(cd "$work/first" && ls)
[ -n "$files" ] || fail "nothing was packed"
[ "$files" = "$(cd "$work/second" && ls)" ] || fail "the builds made other files: $(ls "$work/second")"
differing=()
for file in $files; do
  cmp -s "$work/first/$file" "$work/second/$file" || differing+=("$file")
done
if [ ${#differing[@]} -gt 0 ]; then
  for file in "${differing[@]}"; do
    if command -v diffoscope >/dev/null; then
      # Not the disassembly of a whole program linked with Qt, which takes diffoscope many minutes.
      timeout 300 diffoscope --exclude-command '^objdump' --text - "$work/first/$file" "$work/second/$file" 2>&1 |
        head -n 60 >&2 || true
    fi
  done
  fail "two builds of the same source differ in ${differing[*]}"
fi
echo "two builds gave the same bytes: $(tr '\n' ' ' <<<"$files")"
