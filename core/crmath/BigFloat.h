#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/DecimalDigits.h"

namespace tarvik::crmath {

class Natural;

// A binary floating-point number of 512 significant bits, for the exact paths: sign, exponent and
// a mantissa of eight 64-bit limbs, value = +-0.m1m2...m512 (binary) x 2^exponent with the first
// bit set (or all zero for zero). The exponent has no practical limit, so that no intermediate
// value of a computation overflows or underflows.
//
// Every operation truncates its exact result to 512 bits (multiplication and division by a small
// integer), or keeps a guard limb while it aligns and then truncates (addition), or converges to
// within a few units of the last place (Reciprocal, Sqrt): its relative error is below 2^-508. The
// functions built on these operations take at most a few thousand of them, and cancel at most a
// factor of 2^10 (a difference of nearby values), so their results are known to better than
// kExactErrorBits bits, far more than any rounding decision of a double or of 17 decimal digits
// needs (the hardest cases of these functions ask for about 120 bits).
class BigFloat {
public:
    static constexpr int kLimbs = 8;
    static constexpr int kBits = 64 * kLimbs;
    // The relative error that every result of the exact paths stays below: 2^-kExactErrorBits.
    static constexpr int kExactErrorBits = 440;

    BigFloat() = default;

    static BigFloat FromDouble(double x);  // x finite
    static BigFloat FromInteger(std::uint64_t n);
    // The number 0.w[0]w[1]... x 2^exponent (words most significant first, count <= kLimbs + 1),
    // normalized.
    static BigFloat FromWords(const std::uint64_t* words, int count, long exponent, bool negative = false);
    // A decimal written with ASCII digits, an optional point and an optional exponent ("6377397.155",
    // "1e-3"); nothing else. Exact up to 154 significant digits (the integer of the digits then fits
    // the mantissa), and to within 2^-508 beyond.
    static bool FromDecimal(std::string_view text, BigFloat& value);
    // A whole number, exact where it has at most 512 significant bits, and within 2^-512 beyond.
    static BigFloat FromNatural(const Natural& n);
    // 10^n, exact for 0 <= n <= 220 (5^220 < 2^512).
    static BigFloat PowerOfTen(int n);

    bool IsZero() const { return limb_[0] == 0; }
    bool IsNegative() const { return negative_; }
    long Exponent() const { return exponent_; }  // |x| lies in [2^(exponent-1), 2^exponent)

    BigFloat operator-() const;
    BigFloat Abs() const;
    friend BigFloat operator+(const BigFloat& a, const BigFloat& b);
    friend BigFloat operator-(const BigFloat& a, const BigFloat& b);
    friend BigFloat operator*(const BigFloat& a, const BigFloat& b);
    friend BigFloat operator/(const BigFloat& a, const BigFloat& b);  // b nonzero
    // Divided by a positive integer.
    BigFloat DividedBy(std::uint64_t d) const;
    // Times 2^n, exact.
    BigFloat Scaled(long n) const;
    // 1/x for x nonzero; sqrt(x) for x >= 0.
    BigFloat Reciprocal() const;
    BigFloat Sqrt() const;

    // |a| < |b|, for comparisons of approximations whose order is clear.
    static bool LessInMagnitude(const BigFloat& a, const BigFloat& b);

    // The double nearest the value (ties to even; beyond the largest double an infinity, below
    // the smallest subnormal zero), without any decision about the error: for first
    // approximations.
    double ToDouble() const;

    // The double nearest the exact value x, of which this is an approximation with a relative error
    // below 2^-errorBits: true with the double in result (an infinity where x lies beyond the
    // largest double by half a unit of its last place or more) when every value within the error
    // rounds the same; false when the error leaves the rounding open.
    bool RoundToDouble(int errorBits, double& result) const;

    // The exact value x, of which this is an approximation with a relative error below
    // 2^-errorBits, rounded to `digits` significant decimal digits (1 to 17), half away from zero:
    // true when every value within the error rounds the same; false when it leaves that open.
    // With errorBits < 0, the approximation itself rounded, without a decision.
    bool RoundToDecimal(int digits, int errorBits, DecimalDigits& result) const;

private:
    // Bit i of the mantissa, counted from the most significant (0) to the least (kBits - 1).
    int Bit(int i) const { return static_cast<int>((limb_[i / 64] >> (63 - i % 64)) & 1); }
    // Whether every bit from index first to index last (inclusive, clipped to the mantissa) equals
    // value.
    bool BitsAre(int first, int last, int value) const;
    // The top `count` bits (count <= 64) of the mantissa as an integer.
    std::uint64_t TopBits(int count) const;

    bool negative_ = false;
    long exponent_ = 0;
    std::uint64_t limb_[kLimbs] = {};
};

// A series summed to the exact paths' precision: the first term, then the terms that next(term, k)
// makes from the one before (k = 1, 2, ...), until a term falls below 2^-530 of the sum. Every
// term and every addition is good to a few units of 2^-510, and the series summed here are either
// alternating with shrinking terms or of positive terms at most a factor of two apart from one
// term to the next, so that what is left out stays below 2^-529 of the sum.
template <typename Next>
BigFloat SumSeries(BigFloat term, Next next) {
    BigFloat sum = term;
    for (std::uint64_t k = 1; !term.IsZero() && term.Exponent() > sum.Exponent() - 530; ++k) {
        term = next(term, k);
        sum = sum + term;
    }
    return sum;
}

// sum q^k / (2k + 1) over k >= 0, for |q| <= 1/4: atanh(sqrt q) / sqrt q for q >= 0, and
// atan(sqrt -q) / sqrt -q for q < 0; at most 256 terms.
inline BigFloat OddPowerSeries(const BigFloat& q) {
    BigFloat power = BigFloat::FromInteger(1);
    return SumSeries(power, [&power, &q](const BigFloat&, std::uint64_t k) {
        power = power * q;
        return power.DividedBy(2 * k + 1);
    });
}

// The constants of the exact paths, to 512 bits.
const BigFloat& BigPi();
const BigFloat& BigHalfPi();
const BigFloat& BigLn2();

}  // namespace tarvik::crmath
