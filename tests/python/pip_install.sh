#!/usr/bin/env bash
# pip install --no-build-isolation --no-deps --no-index of the checkout into a new virtual
# environment that sees the system's packages (numpy, setuptools, wheel): the build through the
# project's CMake without the network, and the installed package imported from there, with the
# same bits as tarvik-zone, with -march=native in CXXFLAGS too; one with -ffast-math is refused.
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

# A user's flags cannot change the results: built with -march=native, the package gives the same
# bits at the hardest latitudes; -ffast-math, which regroups and drops what the computation tests,
# is refused.
"$work/venv/bin/python" -m pip uninstall -y tarvik >/dev/null
CXXFLAGS=-march=native "${pip[@]}" "$checkout" >"$work/native.log" 2>&1 ||
  { tail -n 30 "$work/native.log" >&2; fail "pip install with -march=native"; }
hardest="$source/tests/core/data/hardest_latitudes.txt"
"$work/venv/bin/python" -c '
import sys
for line in open(sys.argv[1], encoding="utf-8"):
    if not line.startswith("#"):
        print(repr(float.fromhex(line.split()[0])))' "$hardest" | "$zone" --digits 17 | cut -f 1-3 >"$work/zone.tsv"
"$work/venv/bin/python" - "$work/zone.tsv" <<'CHECK' || fail "the -march=native build's bits"
import sys
import numpy as np
import tarvik
rows = [line.split("\t") for line in open(sys.argv[1], encoding="utf-8")]
phi = np.array([float(row[0]) for row in rows])
psi, z = tarvik.zone(phi)
assert len(rows) > 300 and np.array_equal(psi, [float(row[1]) for row in rows]) and np.array_equal(z, [float(row[2]) for row in rows])
CHECK
"$work/venv/bin/python" -m pip uninstall -y tarvik >/dev/null
if CXXFLAGS=-ffast-math "${pip[@]}" "$checkout" >"$work/fast.log" 2>&1; then
  fail "a build with -ffast-math was installed"
fi
grep -q "compiled with a flag that changes the results: core/.*: -ffast-math" "$work/fast.log" ||
  fail "the build with -ffast-math failed otherwise: $(tail -n 5 "$work/fast.log")"
echo "pip installed tarvik into a virtual environment; psi and z of 45 as tarvik-zone's: $want; built with -march=native, the same bits"
