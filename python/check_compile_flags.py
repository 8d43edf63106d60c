#!/usr/bin/env python3
"""Fails unless every source of the computation and of the Python module is in a build's
compile_commands.json, compiled without the flags that no correctly rounded evaluation survives:
-ffast-math and its parts, which regroup operations, assume that no NaN or infinity occurs and
drop the floating-point exception flags that the computation tests. (Contraction of multiply-adds
and -march=native change nothing: the computation is written so that they cannot, and its tests
build it so.)

    check_compile_flags.py BUILD_DIR [SOURCE_DIR]

setup.py runs it on pip's build before it takes the module; a CTest test on the release build.
"""

import json
import os
import shlex
import sys

# The sources whose rounding the results depend on.
FOLDERS = ("core", "python")
# Flags that change the results, whatever comes after them.
FORBIDDEN = ("-ffast-math", "-Ofast", "-funsafe-math-optimizations", "-ffinite-math-only", "-fassociative-math",
             "-fno-trapping-math", "-fno-signed-zeros")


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
        for word in words:
            if word in FORBIDDEN:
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
        print(f"compiled with a flag that changes the results: {problem}", file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
