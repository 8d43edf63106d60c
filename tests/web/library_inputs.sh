#!/usr/bin/env bash
# The library's inputs and constants under Node (library_inputs.mjs), the exact b and e that it
# must give computed here apart from it: b = a (1 - f) in Python's exact fractions and e =
# sqrt(2f - f^2) to 60 digits in its decimals, each rounded to the nearest double, e's rounding
# checked against the midpoints to its neighbours in exact arithmetic.
#   library_inputs.sh NODE PYTHON TARVIK_MJS
set -euo pipefail
node=$1 python=$2 library=$3
exact=$("$python" - <<'END'
import decimal
import math
from fractions import Fraction

a, f = Fraction("6377397.155"), Fraction("0.003342773182")
b = float(a * (1 - f))  # a Fraction's float is the nearest double
e2 = f * (2 - f)
decimal.getcontext().prec = 60
e = float(decimal.Decimal(e2.numerator).sqrt() / decimal.Decimal(e2.denominator).sqrt())
below, above = math.nextafter(e, 0), math.nextafter(e, 1)
assert ((Fraction(below) + Fraction(e)) / 2) ** 2 < e2 < ((Fraction(e) + Fraction(above)) / 2) ** 2
print(repr(b), repr(e))
END
)
read -r b e <<<"$exact"
"$node" "$(dirname "${BASH_SOURCE[0]}")/library_inputs.mjs" "$library" "$b" "$e"
