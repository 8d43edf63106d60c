#!/usr/bin/env bash
# The installed libtarvik as another project takes it, under PREFIX (a staging folder of
# cmake --install, or the /usr of unpacked Debian packages): a C program built with pkg-config's
# flags, another through find_package(Tarvik), both run; and the library exports its tarvik_
# functions alone.
# SYSROOT names the root of a staged tree whose pkg-config file names the prefix it is to be
# installed under (/usr of the Debian packages).
#   consumers.sh PREFIX [SYSROOT]
set -euo pipefail
prefix=$(cd "$1" && pwd)
[ -z "${2:-}" ] || export PKG_CONFIG_SYSROOT_DIR="$(cd "$2" && pwd)"
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/consumer" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

libdir=$prefix/lib/$(gcc -print-multiarch)
[ -f "$libdir/pkgconfig/tarvik.pc" ] || libdir=$prefix/lib
library=$(readlink -f "$libdir/libtarvik.so")
[ "$(readelf -d "$library" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')" = libtarvik.so.1 ] || fail "the SONAME is not libtarvik.so.1"
expected="1.0.1 44.808153808239148 52.3145300315623 201950198275512"

# pkg-config, with the flags that it gives and nothing else.
export PKG_CONFIG_PATH=$libdir/pkgconfig
[ "$(pkg-config --modversion tarvik)" = 1.0.1 ] || fail "pkg-config --modversion tarvik: $(pkg-config --modversion tarvik)"
# shellcheck disable=SC2046
cc -std=c11 -Wall -Werror -o "$work/with_pkg_config" "$source_dir/main.c" $(pkg-config --cflags --libs tarvik)
output=$(LD_LIBRARY_PATH=$libdir "$work/with_pkg_config") || fail "the pkg-config program failed: $output"
[ "$output" = "$expected" ] || fail "the pkg-config program writes [$output]"

# find_package(Tarvik) in a project of its own.
cmake -S "$source_dir" -B "$work/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >"$work/cmake.log" 2>&1 ||
  fail "find_package(Tarvik): $(cat "$work/cmake.log")"
cmake --build "$work/cmake" >"$work/build.log" 2>&1 || fail "the CMake project: $(cat "$work/build.log")"
output=$(LD_LIBRARY_PATH=$libdir "$work/cmake/consumer") || fail "the CMake program failed: $output"
[ "$output" = "$expected" ] || fail "the CMake program writes [$output]"

# Exported: the tarvik_ functions and the version node that they are in, nothing else (no C++ of
# the computation, no run-time's symbols).
others=$(nm -D --defined-only "$library" | awk '{print $3}' | sed 's/@.*//' | grep -v -E '^(tarvik_[a-z_]+|TARVIK_1(\.[0-9]+)?)$' || true)
[ -z "$others" ] || fail "the library exports more than its tarvik_ functions: $others"
functions=$(nm -D --defined-only "$library" | awk '$2 == "T" {print $3}' | sed 's/@.*//' | sort)
declared=$(grep -E '^TARVIK_API ' "$prefix/include/tarvik.h" | grep -o -E 'tarvik_[a-z_]+\(' | tr -d '(' | sort)
[ "$functions" = "$declared" ] || fail "exported [$(echo $functions)], declared [$(echo $declared)]"
echo "pkg-config and find_package(Tarvik) build against $prefix; exported: $(echo $functions)"
