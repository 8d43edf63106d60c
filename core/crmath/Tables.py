#!/usr/bin/env python3
"""Writes core/crmath/Tables.h, the constants of the correctly rounded functions.

The values come from bc (arbitrary precision, 120 decimal digits for the tables, 500 for the wide
constants) and are turned into doubles by Python's exact rational arithmetic, so that every "hi"
is the double nearest the value and every "lo" the double nearest the remainder. The test of the
functions checks each entry against MPFR; this script only needs to be run again when a table's
layout changes:   python3 core/crmath/Tables.py > core/crmath/Tables.h
"""
import math
import subprocess
from fractions import Fraction


def bc(expression, scale):
    out = subprocess.run(["bc", "-l"], input=f"scale={scale}\n{expression}\n", capture_output=True,
                         text=True, check=True).stdout
    return Fraction(out.replace("\\\n", "").strip())


def pair(value):
    hi = float(value)
    lo = float(value - Fraction(hi))
    return hi, lo


def hexs(x):
    return float.hex(x) if x != 0 else "0.0"


def words(value, count):
    """The first count 64-bit words of the fraction of value (0 <= value < 2^64 integer part
    excluded): word n holds the bits of weight 2^-(64n+1) ... 2^-(64n+64)."""
    frac = value - int(value)
    scaled = int(frac * (1 << (64 * count)))
    return [(scaled >> (64 * (count - 1 - n))) & ((1 << 64) - 1) for n in range(count)]


pi = bc("4*a(1)", 700)
ln2 = bc("l(2)", 700)
out = []
out.append("// Written by core/crmath/Tables.py; do not edit.")
out.append("#pragma once")
out.append("")
out.append("#include <cstdint>")
out.append("")
out.append("namespace tarvik::crmath::tables {")
out.append("")

# sin and cos of a = j/64, j = 0..52, each as a pair hi + lo.
out.append("// sin(j/64) and cos(j/64), j = 0..52: {sin hi, sin lo, cos hi, cos lo}.")
out.append("inline constexpr double kSinCosTable[53][4] = {")
for j in range(53):
    s = pair(bc(f"s({j}/64)", 120))
    c = pair(bc(f"c({j}/64)", 120))
    out.append(f"    {{{hexs(s[0])}, {hexs(s[1])}, {hexs(c[0])}, {hexs(c[1])}}},")
out.append("};")
out.append("")

# sin(j pi/256), j = 0..511, each as a pair hi + lo: the fast sine and cosine read sin(j pi/256)
# and sin((j + 128) pi/256) = cos(j pi/256) from it, for every j mod 512, with no quadrant logic.
out.append("// sin(j pi/256), j = 0..511: {hi, lo}.")
out.append("inline constexpr double kSinPiOver256Table[512][2] = {")
for j in range(512):
    s = pair(bc(f"s({j}*4*a(1)/256)", 120)) if j % 256 else (0.0, 0.0)
    if j % 128 == 0 and j % 256:
        s = (1.0 if j == 128 else -1.0, 0.0)
    out.append(f"    {{{hexs(s[0])}, {hexs(s[1])}}},")
out.append("};")
out.append("")

# atan(j/64), j = 0..64.
out.append("// atan(j/64), j = 0..64: {hi, lo}.")
out.append("inline constexpr double kAtanTable[65][2] = {")
for j in range(65):
    a = pair(bc(f"a({j}/64)", 120))
    out.append(f"    {{{hexs(a[0])}, {hexs(a[1])}}},")
out.append("};")
out.append("")

# The logarithm: for m near 1 + j/256, j = -75..106, a factor c, the double nearest
# 1/(1 + j/256), which makes m c - 1 small, and -log(c) as a pair.
out.append("// j = -75..106 (index j + 75): {c, -log(c) hi, -log(c) lo}, c near 1/(1 + j/256).")
out.append("inline constexpr double kLogTable[182][3] = {")
for j in range(-75, 107):
    c = Fraction(float(Fraction(256, 256 + j)))
    minus_log = pair(-bc(f"l({c.numerator}/{c.denominator})", 120))
    out.append(f"    {{{hexs(float(c))}, {hexs(minus_log[0])}, {hexs(minus_log[1])}}},")
out.append("};")
out.append("")

# pi/2 in four pieces for the reduction of moderate arguments: two of 32 bits (k P1 and k P2 are
# exact for k < 2^21), then two full doubles.
half_pi = pi / 2
pieces = []
rest = half_pi
for bits in (32, 32, 53, 53):
    exponent = math.frexp(float(rest))[1]  # rest = m 2^exponent, 1/2 <= |m| < 1
    quantum = Fraction(2) ** (exponent - bits)
    piece = round(rest / quantum) * quantum
    pieces.append(float(piece))
    assert Fraction(float(piece)) == piece
    rest -= piece
out.append("// pi/2 = P1 + P2 + P3 + P4 (P1 and P2 with 32 significant bits).")
for name, piece in zip(("kHalfPi1", "kHalfPi2", "kHalfPi3", "kHalfPi4"), pieces):
    out.append(f"inline constexpr double {name} = {hexs(piece)};")
# pi/256 in three pieces for the fast reduction: two of 30 bits (k C1 and k C2 are exact for
# |k| < 2^23), then a full double; and 256/pi.
pieces = []
rest = pi / 256
for bits in (30, 30, 53):
    exponent = math.frexp(float(rest))[1]
    quantum = Fraction(2) ** (exponent - bits)
    piece = round(rest / quantum) * quantum
    pieces.append(float(piece))
    assert Fraction(float(piece)) == piece
    rest -= piece
assert abs(rest) < Fraction(2) ** -120
out.append("// pi/256 = C1 + C2 + C3, within 2^-120 (C1 and C2 with 30 significant bits), and 256/pi.")
for name, piece in zip(("kPiOver256C1", "kPiOver256C2", "kPiOver256C3"), pieces):
    out.append(f"inline constexpr double {name} = {hexs(piece)};")
out.append(f"inline constexpr double k256OverPi = {hexs(float(256 / pi))};")
hp = pair(half_pi)
out.append(f"inline constexpr double kHalfPiHi = {hexs(hp[0])}, kHalfPiLo = {hexs(hp[1])};")
tp = float(2 / pi)
out.append(f"inline constexpr double kTwoOverPi = {hexs(tp)};")
ln2_hi = Fraction(round(ln2 * (1 << 42)), 1 << 42)  # e ln2_hi is exact for |e| < 2^11
l2 = (float(ln2_hi), float(ln2 - ln2_hi))
out.append(f"inline constexpr double kLn2Hi = {hexs(l2[0])}, kLn2Lo = {hexs(l2[1])};  // hi: 42 bits")
s6 = pair(Fraction(1, 6))
out.append(f"inline constexpr double kSixthHi = {hexs(s6[0])}, kSixthLo = {hexs(s6[1])};")
t3 = pair(Fraction(1, 3))
out.append(f"inline constexpr double kThirdHi = {hexs(t3[0])}, kThirdLo = {hexs(t3[1])};")
out.append("")

# The constants of the exact paths: the bits of pi/4 and ln 2 (both in [1/2, 1)), 576 of them
# (the first 512 make the mantissa of a BigFloat, the rest rounding it down by less than a unit);
# and 1792 bits of 2/pi, for the reduction of arguments up to 2^1024 with 680 bits to spare.
out.append("// Fractions in 64-bit words, most significant first: pi/4, ln 2, 2/pi.")
for name, value, count in (("kBigQuarterPi", pi / 4, 9), ("kBigLn2", ln2, 9), ("kTwoOverPiBits", 2 / pi, 28)):
    ws = words(value, count)
    out.append(f"inline constexpr std::uint64_t {name}[{count}] = {{")
    for n in range(0, count, 3):
        out.append("    " + ", ".join(f"0x{w:016x}u" for w in ws[n:n + 3]) + ",")
    out.append("};")
out.append("")
out.append("}  // namespace tarvik::crmath::tables")
print("\n".join(out))
