#!/usr/bin/env bash
# pip install --no-build-isolation --no-deps --no-index of the checkout into a new virtual
# environment that sees the system's packages (numpy, setuptools, wheel): the build through the
# project's CMake without the network, and the installed package imported from there, with the
# same bits as tarvik-zone. A build with -march=native in CXXFLAGS is refused.
#   pip_install.sh PYTHON SOURCE TARVIK_ZONE
set -euo pipefail
python=$1
source=$2
zone=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The installed package alone: no module folder of the caller's.
unset PYTHONPATH
"$python" -m venv --system-site-packages "$work/venv"
# pip builds in the folder that it installs from (setuptools' build/ and the egg-info): a copy of the
# checkout without its builds and history, so that the checkout stays as it is while other tests
# read it.
checkout="$work/checkout"
mkdir "$checkout"
(cd "$source" && tar -c --exclude=./build --exclude=./.git .) | tar -x -C "$checkout"
export CMAKE_BUILD_PARALLEL_LEVEL=4 PIP_NO_CACHE_DIR=1 PIP_DISABLE_PIP_VERSION_CHECK=1
pip=("$work/venv/bin/python" -m pip install --no-build-isolation --no-deps --no-index)
"${pip[@]}" "$checkout" >"$work/pip.log" 2>&1 || { tail -n 30 "$work/pip.log" >&2; fail "pip install"; }
# Neither tarvik-zone nor the window: Qt was not looked for.
if grep -q '^Qt6' "$checkout"/build/temp.*/cmake/CMakeCache.txt; then fail "the build looked for Qt"; fi

want=$("$zone" --digits 17 45 | cut -f 2,3)
cd "$work"
"$work/venv/bin/python" - "$want" <<'CHECK' || fail "the installed package (tarvik-zone: $want)"
import os, sys
import tarvik
assert tarvik.__file__.startswith(sys.prefix), tarvik.__file__
psi, z = sys.argv[1].split("\t")
assert tarvik.zone(45.0) == (float(psi), float(z)), (tarvik.zone(45.0), psi, z)
assert {"py.typed", "__init__.pyi"} <= set(os.listdir(os.path.dirname(tarvik.__file__)))
CHECK

"$work/venv/bin/python" -m pip uninstall -y tarvik >/dev/null
if CXXFLAGS=-march=native "${pip[@]}" "$checkout" >"$work/native.log" 2>&1; then
  fail "a build with -march=native was installed"
fi
grep -q "compiled without the project's floating-point flags: core/.*: -march=native" "$work/native.log" ||
  fail "the build with -march=native failed otherwise: $(tail -n 5 "$work/native.log")"
echo "pip installed tarvik into a virtual environment; psi and z of 45 as tarvik-zone's: $want"
