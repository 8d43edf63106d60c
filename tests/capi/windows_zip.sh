#!/usr/bin/env bash
# The Windows zip as a C programmer takes it: tarvik.dll, its import library libtarvik.dll.a and
# tarvik.h at its top, beside the programs; a C program compiled and linked against them alone
# (mingw-w64), run under Wine from the unpacked folder. The DLL needs no DLL of mingw-w64's
# run-time (it has the C++ and threads run-time linked in) and exports the tarvik_ functions alone.
#   windows_zip.sh BUILD C_COMPILER OBJDUMP EMULATOR...
set -euo pipefail
build=$1 cc=$2 objdump=$3
shift 3
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/consumer" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >/dev/null
zip=$(ls "$work"/out/*-windows-x86_64.zip)
mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip")
top=$(ls -d "$work"/unpacked/*/)
for file in tarvik.dll libtarvik.dll.a tarvik.h tarvik-zone.exe; do
  [ -f "$top/$file" ] || fail "the zip has no $file: $(ls "$top")"
done

imports=$("$objdump" -p "$top/tarvik.dll" | sed -n 's/^\tDLL Name: //p' | tr 'A-Z' 'a-z' | sort | tr '\n' ' ')
[ "$imports" = "kernel32.dll msvcrt.dll " ] || fail "tarvik.dll needs $imports"
# The name is the last word of each entry of the table: "[   0] tarvik_zone" (binutils 2.40),
# "+base[   1] 0000 tarvik_zone" (2.44).
exports=$("$objdump" -p "$top/tarvik.dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | grep -E '\[ *[0-9]+\]' |
  awk '{print $NF}' | sort)
declared=$(grep -E '^TARVIK_API ' "$top/tarvik.h" | grep -o -E 'tarvik_[a-z_]+\(' | tr -d '(' | sort)
[ "$exports" = "$declared" ] || fail "tarvik.dll exports [$(echo $exports)], the header declares [$(echo $declared)]"

"$cc" -std=c11 -Wall -Werror -I"$top" -o "$top/consumer.exe" "$source_dir/main.c" -L"$top" -ltarvik
cd "$top"
# A run that loses its connection to Wine's server (Wine's fault, see tests/cli/zone_cli.sh) is made
# again.
for try in 1 2 3; do
  status=0
  output=$("$@" ./consumer.exe 2>"$work/errors.txt" | tr -d '\r') || status=$?
  grep -q '^wine client error' "$work/errors.txt" || break
done
[ "$status" = 0 ] || fail "the program failed: $output $(cat "$work/errors.txt")"
[ "$output" = "1.0.1 44.808153808239148 52.3145300315623 201950198275512" ] || fail "the program writes [$output]"
echo "the zip's tarvik.dll, libtarvik.dll.a and tarvik.h build a program that runs: $output"
