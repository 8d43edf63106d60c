#!/usr/bin/env python3
"""Writes core/crmath/Tables.h, the constants of the correctly rounded functions.

The values come from bc (arbitrary precision, 120 decimal digits for the tables, 500 for the wide
constants) and are turned into doubles by Python's exact rational arithmetic, so that every "hi"
is the double nearest the value and every "lo" the double nearest the remainder (the quick
logarithm's "hi" excepted, which is cut to a multiple of 2^-42). The quick stages' polynomial
coefficients come from mpmath: Chebyshev interpolation at 200 bits, within a few per cent of the
best (minimax) polynomial of its degree, rounded to doubles; the error of the rounded polynomial,
measured on a fine grid, goes into the header and to stderr. The test of the functions checks
each entry against MPFR; this script only needs to be run again when a table's layout changes:
    python3 core/crmath/Tables.py > core/crmath/Tables.h
(bc and python3-mpmath come with the test packages of scripts/setup).
"""
import math
import subprocess
import sys
from fractions import Fraction

import mpmath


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

# The quick logarithm's table: x = 2^e m, 1 <= m < 2, and i the integer nearest 256 (m - 1), read
# from m's top bits, i = 0..256. c = C/512 with an integer C, chosen for the cell so that
# |r| = |m c - 1| is smallest over it; a c of nine bits makes m c - 1 a multiple of 2^-61, exact in
# a double wherever |r| < 2^-8. From i = 106 (m >= 1.412, near sqrt 2) on, the cell stands for
# m / 2 and 2 c in place of m and c, and e + 1 for e, so that e + 1 = 0 for x just below 1 and
# log x is then log(1 + r) alone, without a cancellation; t = -log(2^k c) (k = 1 there, else 0)
# is a multiple of 2^-42 (thi, so that (e + k) ln2_hi + thi is exact) plus the double nearest the
# rest (tlo). The end cells hold c = 1 and c = 1/2 (t = 0, where log x is nearest 0).
log_split = 106
out.append("// The quick logarithm: i = 0..256: {c, t hi (a multiple of 2^-42), t lo}, c = C/512 near")
out.append(f"// 1/(1 + i/256), t = -log(2^k c) with k = 1 from i = {log_split} on (core/crmath/QuickLogarithm.cpp).")
out.append(f"inline constexpr int kQuickLogSplit = {log_split};")
out.append("inline constexpr double kQuickLogTable[257][3] = {")
largest_r = Fraction(0)
for i in range(257):
    low = max(Fraction(1), 1 + Fraction(2 * i - 1, 512))
    high = min(Fraction(2), 1 + Fraction(2 * i + 1, 512)) - Fraction(1, 2 ** 52)
    width = lambda C: max(abs(low * Fraction(C, 512) - 1), abs(high * Fraction(C, 512) - 1))
    C = 512 if i == 0 else 256 if i == 256 else min(range(256, 513), key=width)
    r = width(C)
    assert r < Fraction(1, 256)  # m c - 1 exact
    largest_r = max(largest_r, r)
    k = 1 if i >= log_split else 0
    t = -bc(f"l({C * 2 ** k}/512)", 120) if C * 2 ** k != 512 else Fraction(0)
    thi = Fraction(round(t * 2 ** 42), 2 ** 42)
    tlo = float(t - thi)
    # The sum of thi and the next term, r - r^2/2 rounded, is taken without a test of which is
    # larger (FastTwoSum): where thi != 0 it must be.
    assert thi == 0 or abs(thi) > r * Fraction(11, 10)
    out.append(f"    {{{hexs(float(Fraction(C, 512)))}, {hexs(float(thi))}, {hexs(tlo)}}},")
out.append("};")
out.append(f"// |r| <= {hexs(float(largest_r))} (2^{math.log2(largest_r):.3f}) over the table.")
out.append("")

mpmath.mp.prec = 200


def fit(function, low, high, degree, name):
    """A near-minimax polynomial for function on [low, high] in doubles (lowest degree first) and
    the largest error of the rounded polynomial, over 4000 points and the ends."""
    poly, _ = mpmath.chebyfit(function, [low, high], degree + 1, error=True)
    coefficients = [float(c) for c in reversed(poly)]
    largest = mpmath.mpf(0)
    for n in range(4001):
        x = mpmath.mpf(low) + (mpmath.mpf(high) - low) * n / 4000
        value = sum(mpmath.mpf(c) * x ** k for k, c in enumerate(coefficients))
        largest = max(largest, abs(value - function(x)))
    print(f"{name}: degree {degree} on [{low}, {high}], error 2^{float(mpmath.log(largest, 2)):.2f}", file=sys.stderr)
    return coefficients, largest


def series(terms):
    """The sum of terms(n) for n = 0, 1, ... until they fall below 2^-250."""
    total, n = mpmath.mpf(0), 0
    while True:
        term = terms(n)
        total += term
        if abs(term) < mpmath.mpf(2) ** -250 and n > 2:
            return total
        n += 1


# log(1 + r) = r - r^2/2 + r^3 P(r), P(r) = (log(1 + r) - r + r^2/2) / r^3 = sum (-1)^n r^n / (n + 3).
R = float(largest_r)
coefficients, error = fit(lambda r: series(lambda n: (-1) ** n * mpmath.mpf(r) ** n / (n + 3)), -R, R, 5, "log P")
out.append(f"// log(1 + r) = r - r^2/2 + r^3 P(r) for |r| <= 2^{math.log2(R):.3f}: P's coefficients, the")
out.append(f"// constant first; |P - (log(1 + r) - r + r^2/2) / r^3| <= 2^{float(mpmath.log(error, 2)):.2f}.")
out.append("inline constexpr double kQuickLogPolynomial[6] = {" + ", ".join(hexs(c) for c in coefficients) + "};")
out.append("")

# The quick arc tangent's cells: a = |x| in [2^E, 2^(E+1)) is cut into n(E) cells of equal width,
# read from a's top fraction bits, each with a point B (its centre, a double of few bits) and
# atan B as a pair: atan a = atan B + atan d, d = (a - B)/(1 + a B). n(E) is the least power of
# two that keeps |d| <= 2^-7 over the cell: 2^(E+6) cells of width 2^-6 below 1 (one cell for E =
# -7), fewer above 1, where 1 + a B grows. Below 2^-7 B = 0 (d = a), and from 2^7 on atan a =
# pi/2 - atan(1/a): the last entry holds pi/2 and a point of 0, for d = -1/a.
cells_per_binade = {-7: 1, -6: 1, -5: 2, -4: 4, -3: 8, -2: 16, -1: 32, 0: 32, 1: 32, 2: 16, 3: 8, 4: 4, 5: 2, 6: 1}
rows = [(0, 52)]  # E <= -8: the one entry of B = 0
entries = [(Fraction(0), (0.0, 0.0))]
largest_d = Fraction(1, 128)  # d = a below 2^-7, and 1/a from 2^7 on
for E in range(-7, 7):
    n = cells_per_binade[E]
    rows.append((len(entries), 52 - (n.bit_length() - 1)))
    width = Fraction(2) ** E / n
    for cell in range(n):
        low = Fraction(2) ** E + cell * width
        high = low + width
        B = low + width / 2
        assert Fraction(float(B)) == B and B.denominator.bit_length() < 20
        d = max(abs(low - B) / (1 + low * B), abs(high - B) / (1 + high * B))
        largest_d = max(largest_d, d)
        entries.append((B, pair(bc(f"a({B.numerator}/{B.denominator})", 120))))
rows.append((len(entries), 52))  # E >= 7
entries.append((Fraction(0), pair(pi / 2)))
assert largest_d <= Fraction(1, 128)
out.append("// The quick arc tangent's cells (core/crmath/QuickArcTangent.cpp): for the binades 2^E, E = -8")
out.append("// (and below) to 7 (and above), {the first entry, the shift that leaves the cell's fraction bits};")
out.append("// the entries {B, atan B hi, atan B lo}, the last {0, pi/2 hi, pi/2 lo}.")
out.append("inline constexpr int kQuickAtanRows[16][2] = {" + ", ".join(f"{{{o}, {sh}}}" for o, sh in rows) + "};")
out.append(f"inline constexpr double kQuickAtanTable[{len(entries)}][3] = {{")
for B, (hi, lo) in entries:
    out.append(f"    {{{hexs(float(B))}, {hexs(hi)}, {hexs(lo)}}},")
out.append("};")
out.append(f"// |d| <= 2^{math.log2(largest_d):.4f} over the cells.")
out.append("")

# atan d = d + d^3 Q(d^2), Q(v) = (atan(sqrt v) - sqrt v) / v^(3/2) = sum (-1)^(n+1) v^n / (2n + 3).
V = float(largest_d) ** 2
coefficients, error = fit(lambda v: series(lambda n: (-1) ** (n + 1) * mpmath.mpf(v) ** n / (2 * n + 3)), 0.0, V, 3, "atan Q")
out.append("// atan d = d + d^3 Q(d^2) for |d| <= 2^-7: Q's coefficients, the constant first;")
out.append(f"// |Q - (atan d - d) / d^3| <= 2^{float(mpmath.log(error, 2)):.2f}.")
out.append("inline constexpr double kQuickAtanPolynomial[4] = {" + ", ".join(hexs(c) for c in coefficients) + "};")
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
