#!/usr/bin/env python3
"""Fails unless every source of the computation and of the Python module in a build's
compile_commands.json is compiled with the project's floating-point flags: -ffp-contract=off as the
last word on contraction (GNU C++ otherwise fuses multiplications and additions, which misrounds
the logarithms), and no -march=native, -ffast-math or -Ofast.

    check_compile_flags.py BUILD_DIR

setup.py runs it on pip's build before it takes the module; a CTest test on the release build.
"""

import json
import os
import shlex
import sys

# The sources whose rounding the results depend on.
FOLDERS = ("core", "python")
# Flags that change the results, whatever comes after them.
FORBIDDEN = ("-ffast-math", "-Ofast", "-funsafe-math-optimizations", "-ffinite-math-only")


def problems(build_dir, source_dir):
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as file:
        entries = json.load(file)
    found = []
    checked = set()
    for entry in entries:
        source = os.path.relpath(os.path.realpath(entry["file"]), os.path.realpath(source_dir))
        if source.split(os.sep)[0] not in FOLDERS:
            continue
        checked.add(source)
        words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
        contraction = [word for word in words if word.startswith("-ffp-contract=")]
        if not contraction or contraction[-1] != "-ffp-contract=off":
            found.append(f"{source}: {contraction[-1] if contraction else 'no -ffp-contract=off'}")
        for word in words:
            if word in FORBIDDEN or word.startswith("-march=native") or word.startswith("-mtune=native"):
                found.append(f"{source}: {word}")
    for needed in ("core/ZoneCalculation.cpp", "core/crmath/Logarithm.cpp", "python/_tarvik.cpp"):
        if needed not in checked:
            found.append(f"{needed}: not in compile_commands.json")
    return found


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    source_dir = argv[2] if len(argv) == 3 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    found = problems(argv[1], source_dir)
    for problem in found:
        print(f"compiled without the project's floating-point flags: {problem}", file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
