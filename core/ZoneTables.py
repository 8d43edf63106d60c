#!/usr/bin/env python3
"""Writes core/ZoneTables.h, the table of the zone computation's first stage (core/ZoneQuick.cpp).

The values come from bc (120 decimal digits) and are turned into doubles by Python's exact rational
arithmetic, so that every "hi" is the double nearest the value and every "lo" the double nearest
the remainder. The zone tests check each entry against MPFR; this script only needs to be run again
when the table's layout changes:   python3 core/ZoneTables.py > core/ZoneTables.h
"""
import subprocess
from fractions import Fraction


def bc(expression, scale):
    out = subprocess.run(["bc", "-l"], input=f"scale={scale}\n{expression}\n", capture_output=True,
                         text=True, check=True).stdout
    return Fraction(out.replace("\\\n", "").strip())


def pair(value):
    """The pair nearest value; a rest below 2^-300 of it is bc's own (sin 30 degrees is 1/2)."""
    hi = float(value)
    rest = value - Fraction(hi)
    lo = float(rest) if abs(rest) > abs(value) / 2**300 else 0.0
    return hi, lo


def hexs(x):
    return float.hex(x) if x != 0 else "0.0"


STEPS = 4  # table entries per degree
LAST = 45 * STEPS

out = []
out.append("// Written by core/ZoneTables.py; do not edit.")
out.append("#pragma once")
out.append("")
out.append("namespace tarvik::zonequick {")
out.append("")
out.append(f"// sin and cos of j/{STEPS} degrees, j = 0..{LAST}: {{sin hi, sin lo, cos hi, cos lo}}.")
out.append(f"inline constexpr int kDegreeSteps = {STEPS};")
out.append(f"inline constexpr double kDegreeSinCos[{LAST + 1}][4] = {{")
for j in range(LAST + 1):
    angle = f"{j}*(4*a(1))/{180 * STEPS}"
    s = pair(bc(f"s({angle})", 120))
    c = pair(bc(f"c({angle})", 120))
    out.append(f"    {{{hexs(s[0])}, {hexs(s[1])}, {hexs(c[0])}, {hexs(c[1])}}},")
out.append("};")
out.append("")
out.append("}  // namespace tarvik::zonequick")
print("\n".join(out))
