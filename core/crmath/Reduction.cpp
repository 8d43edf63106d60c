#include "core/crmath/Reduction.h"

#include <cmath>
#include <vector>

#include "core/crmath/Bits.h"
#include "core/crmath/Tables.h"

namespace tarvik::crmath {

using namespace tables;

bool ReduceQuick(double x, DD& r, int& quadrant) {
    if (!(std::fabs(x) < 0x1p20)) return false;
    const double k = NearestInteger(x * kTwoOverPi);
    const DD s = TwoSum(x - k * kHalfPi1, -(k * kHalfPi2));
    r = Add(Add(s, Neg(TwoProd(k, kHalfPi3))), -(k * kHalfPi4));
    quadrant = static_cast<int>(static_cast<std::int64_t>(k) & 3);
    return std::fabs(r.hi) >= 0x1p-28;
}

// |x| (2/pi) = M 2^E sum b_i 2^-i over the bits b_i of 2/pi (i >= 1). The terms with E - i >= 2
// are multiples of 4 and leave the quadrant as it is: the bits from i = max(1, E - 1) on are taken,
// down to i = E + 680, as an integer B, and P = M B read with its binary point 680 bits up is
// |x| 2/pi modulo 4, short by less than M 2^(E - 680 - E) < 2^-627. Its two integer bits are the
// quadrant, its fraction f; r = f pi/2 (f - 1 where f >= 1/2, the quadrant one more).
void ReduceExact(double x, BigFloat& r, int& quadrant) {
    if (std::fabs(x) < 0.78) {  // below pi/4: no reduction
        r = BigFloat::FromDouble(x);
        quadrant = 0;
        return;
    }
    int e;
    const std::uint64_t mantissa = IntegerMantissa(x, e);  // e >= -53 here
    constexpr int kSpare = 680;
    const int first = e - 1 > 1 ? e - 1 : 1;
    const int last = e + kSpare;
    auto twoOverPiBit = [](int i) {  // weight 2^-i, i >= 1
        return (kTwoOverPiBits[(i - 1) / 64] >> (63 - (i - 1) % 64)) & 1;
    };
    // B as little-endian limbs, then P = M B.
    const int length = last - first + 1;
    std::vector<std::uint64_t> product(static_cast<std::size_t>((length + 63) / 64 + 2), 0);
    for (int i = first; i <= last; ++i) {
        if (twoOverPiBit(i)) {
            const int position = last - i;
            product[static_cast<std::size_t>(position / 64)] |= std::uint64_t{1} << (position % 64);
        }
    }
    std::uint64_t carry = 0;
    for (auto& limb : product) {
        const UInt128 t = static_cast<UInt128>(limb) * mantissa + carry;
        limb = static_cast<std::uint64_t>(t);
        carry = static_cast<std::uint64_t>(t >> 64);
    }
    auto bitOf = [&product](int index) {
        return index < 0 ? std::uint64_t{0} : (product[static_cast<std::size_t>(index / 64)] >> (index % 64)) & 1;
    };
    int k = static_cast<int>(bitOf(kSpare) | (bitOf(kSpare + 1) << 1));
    // The fraction's first 576 bits, most significant first.
    constexpr int kWords = BigFloat::kLimbs + 1;
    std::uint64_t fraction[kWords] = {};
    for (int b = 0; b < 64 * kWords; ++b) {
        if (bitOf(kSpare - 1 - b)) fraction[b / 64] |= std::uint64_t{1} << (63 - b % 64);
    }
    bool negative = false;
    if (fraction[0] >> 63) {  // f >= 1/2: the nearest multiple lies above, r = -(1 - f) pi/2
        std::uint64_t borrow = 1;
        for (int n = kWords - 1; n >= 0; --n) {
            const std::uint64_t complement = ~fraction[n];
            fraction[n] = complement + borrow;
            borrow = (borrow && fraction[n] == 0) ? 1 : 0;
        }
        negative = true;
        k += 1;
    }
    r = BigFloat::FromWords(fraction, kWords, 0, negative) * BigHalfPi();
    if (x < 0) {
        r = -r;
        k = -k;
    }
    quadrant = k & 3;
}

}  // namespace tarvik::crmath
