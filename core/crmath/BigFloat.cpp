#include "core/crmath/BigFloat.h"

#include "core/crmath/Bits.h"
#include "core/crmath/Kernels.h"
#include "core/crmath/Natural.h"
#include "core/crmath/Tables.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace tarvik::crmath {

namespace {


constexpr int kGuarded = BigFloat::kLimbs + 1;  // limbs of an intermediate result with a guard limb

// Shifts count limbs left by `bits` (< 64 * count) bits, zeros coming in at the end.
void ShiftLeft(std::uint64_t* limbs, int count, int bits) {
    const int whole = bits / 64;
    const int part = bits % 64;
    for (int i = 0; i < count; ++i) {
        const int from = i + whole;
        const std::uint64_t high = from < count ? limbs[from] : 0;
        const std::uint64_t low = from + 1 < count ? limbs[from + 1] : 0;
        limbs[i] = part == 0 ? high : (high << part) | (low >> (64 - part));
    }
}

// Shifts count limbs right by `bits` bits, zeros coming in at the top; bits beyond the last limb
// are dropped.
void ShiftRight(std::uint64_t* limbs, int count, long bits) {
    if (bits >= 64L * count) {
        std::memset(limbs, 0, sizeof(std::uint64_t) * static_cast<std::size_t>(count));
        return;
    }
    const int whole = static_cast<int>(bits / 64);
    const int part = static_cast<int>(bits % 64);
    for (int i = count - 1; i >= 0; --i) {
        const int from = i - whole;
        const std::uint64_t low = from >= 0 ? limbs[from] : 0;
        const std::uint64_t high = from - 1 >= 0 ? limbs[from - 1] : 0;
        limbs[i] = part == 0 ? low : (low >> part) | (high << (64 - part));
    }
}

// The leading zero bits of count limbs (64 * count for zero).
int LeadingZeros(const std::uint64_t* limbs, int count) {
    for (int i = 0; i < count; ++i) {
        if (limbs[i] != 0) return 64 * i + std::countl_zero(limbs[i]);
    }
    return 64 * count;
}

// |a| compared with |b| for normalized numbers: -1, 0 or 1.
int CompareMagnitudes(const BigFloat& a, const BigFloat& b, const std::uint64_t* la, const std::uint64_t* lb) {
    if (a.IsZero() || b.IsZero()) return a.IsZero() == b.IsZero() ? 0 : a.IsZero() ? -1 : 1;
    if (a.Exponent() != b.Exponent()) return a.Exponent() < b.Exponent() ? -1 : 1;
    for (int i = 0; i < BigFloat::kLimbs; ++i) {
        if (la[i] != lb[i]) return la[i] < lb[i] ? -1 : 1;
    }
    return 0;
}

}  // namespace

BigFloat BigFloat::FromWords(const std::uint64_t* words, int count, long exponent, bool negative) {
    std::uint64_t buffer[kGuarded] = {};
    for (int i = 0; i < count && i < kGuarded; ++i) buffer[i] = words[i];
    BigFloat x;
    const int zeros = LeadingZeros(buffer, kGuarded);
    if (zeros == 64 * kGuarded) return x;
    ShiftLeft(buffer, kGuarded, zeros);
    std::memcpy(x.limb_, buffer, sizeof x.limb_);
    x.exponent_ = exponent - zeros;
    x.negative_ = negative;
    return x;
}

BigFloat BigFloat::FromDouble(double x) {
    if (x == 0.0) {
        BigFloat zero;
        zero.negative_ = std::signbit(x);
        return zero;
    }
    int e;
    const std::uint64_t word = IntegerMantissa(x, e) << 11;  // |x| = word 2^(e - 11), top bit set
    return FromWords(&word, 1, e + 53, x < 0);
}

BigFloat BigFloat::FromInteger(std::uint64_t n) { return FromWords(&n, 1, 64); }

BigFloat BigFloat::operator-() const {
    BigFloat x = *this;
    x.negative_ = !negative_;
    return x;
}

BigFloat BigFloat::Abs() const {
    BigFloat x = *this;
    x.negative_ = false;
    return x;
}

BigFloat BigFloat::Scaled(long n) const {
    BigFloat x = *this;
    if (!x.IsZero()) x.exponent_ += n;
    return x;
}

bool BigFloat::LessInMagnitude(const BigFloat& a, const BigFloat& b) {
    return CompareMagnitudes(a, b, a.limb_, b.limb_) < 0;
}

// The sum of two numbers: the one of smaller exponent is shifted into a guard limb, so that what
// a cancellation brings up is exact; what lies beyond the guard limb is below 2^-575 of the larger.
BigFloat operator+(const BigFloat& a, const BigFloat& b) {
    if (a.IsZero()) return b.IsZero() ? BigFloat::FromWords(nullptr, 0, 0, a.negative_ && b.negative_) : b;
    if (b.IsZero()) return a;
    const int order = CompareMagnitudes(a, b, a.limb_, b.limb_);
    const BigFloat& big = order >= 0 ? a : b;
    const BigFloat& small = order >= 0 ? b : a;
    std::uint64_t x[kGuarded] = {};
    std::uint64_t y[kGuarded] = {};
    std::memcpy(x, big.limb_, sizeof big.limb_);
    std::memcpy(y, small.limb_, sizeof small.limb_);
    ShiftRight(y, kGuarded, big.exponent_ - small.exponent_);
    long exponent = big.exponent_;
    if (a.negative_ == b.negative_) {
        std::uint64_t carry = 0;
        for (int i = kGuarded - 1; i >= 0; --i) {
            const UInt128 s = static_cast<UInt128>(x[i]) + y[i] + carry;
            x[i] = static_cast<std::uint64_t>(s);
            carry = static_cast<std::uint64_t>(s >> 64);
        }
        if (carry) {
            ShiftRight(x, kGuarded, 1);
            x[0] |= std::uint64_t{1} << 63;
            exponent += 1;
        }
    } else {
        std::uint64_t borrow = 0;
        for (int i = kGuarded - 1; i >= 0; --i) {
            const UInt128 d = static_cast<UInt128>(x[i]) - y[i] - borrow;
            x[i] = static_cast<std::uint64_t>(d);
            borrow = static_cast<std::uint64_t>(d >> 64) & 1;
        }
    }
    return BigFloat::FromWords(x, kGuarded, exponent, big.negative_);
}

BigFloat operator-(const BigFloat& a, const BigFloat& b) { return a + (-b); }

// The full product of the mantissas (16 limbs), truncated to 512 bits after normalizing.
BigFloat operator*(const BigFloat& a, const BigFloat& b) {
    if (a.IsZero() || b.IsZero()) return BigFloat::FromWords(nullptr, 0, 0, a.negative_ != b.negative_);
    constexpr int n = BigFloat::kLimbs;
    std::uint64_t product[2 * n] = {};
    for (int i = n - 1; i >= 0; --i) {
        std::uint64_t carry = 0;
        for (int k = n - 1; k >= 0; --k) {
            const UInt128 t = static_cast<UInt128>(a.limb_[i]) * b.limb_[k] + product[i + k + 1] + carry;
            product[i + k + 1] = static_cast<std::uint64_t>(t);
            carry = static_cast<std::uint64_t>(t >> 64);
        }
        product[i] += carry;
    }
    return BigFloat::FromWords(product, kGuarded, a.exponent_ + b.exponent_, a.negative_ != b.negative_);
}

BigFloat BigFloat::DividedBy(std::uint64_t d) const {
    if (IsZero()) return *this;
    std::uint64_t quotient[kGuarded + 1] = {};
    UInt128 rest = 0;
    for (int i = 0; i < kGuarded + 1; ++i) {
        const UInt128 current = (rest << 64) | (i < kLimbs ? limb_[i] : 0);
        quotient[i] = static_cast<std::uint64_t>(current / d);
        rest = current % d;
    }
    // The quotient's leading zeros (fewer than 64) are filled from the limbs beyond the guard.
    const int zeros = LeadingZeros(quotient, kGuarded + 1);
    ShiftLeft(quotient, kGuarded + 1, zeros);
    return FromWords(quotient, kGuarded, exponent_ - zeros, negative_);
}

// Newton's iteration y <- y + y (1 - m y) for the reciprocal of the mantissa m in [1/2, 1), from
// the double reciprocal: 53, 106, 212, 424 and then 512 correct bits. 1 - m y is small and loses
// nothing that matters: its absolute error is that of m y, below 2^-511.
BigFloat BigFloat::Reciprocal() const {
    BigFloat m = *this;
    m.exponent_ = 0;
    m.negative_ = false;
    const BigFloat one = FromInteger(1);
    BigFloat y = FromDouble(1.0 / m.ToDouble());
    for (int step = 0; step < 5; ++step) {
        y = y + y * (one - m * y);
    }
    y.exponent_ -= exponent_;
    y.negative_ = negative_;
    return y;
}

BigFloat operator/(const BigFloat& a, const BigFloat& b) { return a * b.Reciprocal(); }

// The inverse square root of the mantissa, brought into [1/4, 1) with an even exponent, by
// y <- y + y (1 - m y^2) / 2, then m y.
BigFloat BigFloat::Sqrt() const {
    if (IsZero()) return *this;
    // x = 0.m 2^E: sqrt x = sqrt(0.m) 2^(E/2) for an even E, sqrt(0.m / 2) 2^((E+1)/2) for an odd one.
    BigFloat m = *this;
    const bool odd = exponent_ % 2 != 0;
    m.exponent_ = odd ? -1 : 0;
    const long half = odd ? (exponent_ + 1) / 2 : exponent_ / 2;
    const BigFloat one = FromInteger(1);
    BigFloat y = FromDouble(1.0 / std::sqrt(m.ToDouble()));
    for (int step = 0; step < 5; ++step) {
        y = y + (y * (one - m * y * y)).Scaled(-1);
    }
    BigFloat root = m * y;
    root.exponent_ += half;
    return root;
}

BigFloat BigFloat::PowerOfTen(int n) {
    if (n < 0) return PowerOfTen(-n).Reciprocal();
    BigFloat result = FromInteger(1);
    BigFloat base = FromInteger(10);
    for (unsigned k = static_cast<unsigned>(n); k != 0; k >>= 1) {
        if (k & 1) result = result * base;
        if (k > 1) base = base * base;
    }
    return result;
}

bool BigFloat::FromDecimal(std::string_view text, BigFloat& value) {
    Natural integer;
    long scale;
    if (!Natural::FromDecimal(text, integer, scale)) return false;
    value = FromNatural(integer);
    if (value.IsZero() || scale == 0) return true;
    value = scale > 0 ? value * PowerOfTen(static_cast<int>(scale)) : value / PowerOfTen(static_cast<int>(-scale));
    return true;
}

BigFloat BigFloat::FromNatural(const Natural& n) {
    // Its top limbs, most significant first; what lies beyond the guard limb is below 2^-512 of it.
    const std::vector<std::uint64_t>& limbs = n.Limbs();
    const int count = static_cast<int>(std::min<std::size_t>(limbs.size(), kGuarded));
    std::uint64_t words[kGuarded] = {};
    for (int i = 0; i < count; ++i) words[i] = limbs[limbs.size() - 1 - static_cast<std::size_t>(i)];
    return FromWords(words, count, 64 * static_cast<long>(limbs.size()));
}

bool BigFloat::BitsAre(int first, int last, int value) const {
    if (last > kBits - 1) last = kBits - 1;
    for (int i = first; i <= last; ++i) {
        if (Bit(i) != value) return false;
    }
    return true;
}

std::uint64_t BigFloat::TopBits(int count) const {
    return count == 0 ? 0 : limb_[0] >> (64 - count);
}

// The rounding to a double, with or without a decision about the error (errorBits < 0: none, ties
// to even by the exact bits). The double keeps `kept` bits of the mantissa: 53, or fewer where the
// value lies in the subnormal range, where the last kept bit has the weight 2^-1074. Bit i of the
// mantissa weighs 2^(E-1-i); an error below 2^(E - errorBits) can move the value across the
// midpoint after the kept bits only when the bits from the one after the half bit down to index
// errorBits - 1 are all equal and opposite to the half bit.
bool BigFloat::RoundToDouble(int errorBits, double& result) const {
    if (IsZero()) {
        result = negative_ ? -0.0 : 0.0;
        return true;
    }
    const double sign = negative_ ? -1.0 : 1.0;
    // |x| in [2^(E-1), 2^E).
    const long E = exponent_;
    if (E > 1025) {
        result = sign * std::numeric_limits<double>::infinity();
        return true;
    }
    const long keptLong = E - 1 >= -1022 ? 53 : E + 1074;
    if (keptLong < 0) {  // below a quarter of the smallest subnormal
        result = sign * 0.0;
        return true;
    }
    const int kept = static_cast<int>(keptLong);
    std::uint64_t mantissa = TopBits(kept);
    const int half = Bit(kept);
    bool up;
    if (errorBits < 0) {
        const bool below = !BitsAre(kept + 1, kBits - 1, 0);
        up = half == 1 && (below || (mantissa & 1) != 0);
    } else {
        if (BitsAre(kept + 1, errorBits - 1, 1 - half)) return false;
        up = half == 1;
    }
    if (up) ++mantissa;
    // The last kept bit weighs 2^(E - kept); a carry out of the mantissa only changes the scale.
    const long scale = E - kept;
    if (scale + 64 - std::countl_zero(mantissa) > 1024) {
        result = sign * std::numeric_limits<double>::infinity();
        return true;
    }
    result = sign * std::ldexp(static_cast<double>(mantissa), static_cast<int>(scale));
    return true;
}

double BigFloat::ToDouble() const {
    double result = 0.0;
    RoundToDouble(-1, result);
    return result;
}

bool BigFloat::RoundToDecimal(int digits, int errorBits, DecimalDigits& result) const {
    result = DecimalDigits{};
    result.negative = negative_;
    if (IsZero()) return true;
    const BigFloat magnitude = Abs();
    // The decimal exponent of the first digit, estimated from the top bits, then made sure of:
    // y = |x| 10^-q lies in [10^(digits-1), 10^digits).
    const double top = std::ldexp(static_cast<double>(TopBits(53)), -53);  // in [1/2, 1)
    long q = static_cast<long>(std::floor((static_cast<double>(exponent_) + std::log2(top)) * 0.30102999566398120)) -
             (digits - 1);
    const BigFloat lowest = PowerOfTen(digits - 1);
    const BigFloat highest = PowerOfTen(digits);
    BigFloat y;
    for (int attempt = 0; attempt < 4; ++attempt) {
        y = q == 0 ? magnitude : q < 0 ? magnitude * PowerOfTen(static_cast<int>(-q)) : magnitude / PowerOfTen(static_cast<int>(q));
        if (LessInMagnitude(y, lowest)) {
            --q;
        } else if (!LessInMagnitude(y, highest)) {
            ++q;
        } else {
            break;
        }
    }
    // y is known to within 2^-(errorBits - 1) of itself (the error of x and that of the power of
    // ten). Its integer part has E bits; the rounding to an integer, half away from zero, is decided
    // unless y lies that close to a half.
    const int E = static_cast<int>(y.exponent_);
    std::uint64_t integer = y.TopBits(E);
    const int half = y.Bit(E);
    if (errorBits >= 0 && y.BitsAre(E + 1, errorBits - 2, 1 - half)) return false;
    integer += static_cast<std::uint64_t>(half);
    std::uint64_t limit = 1;
    for (int i = 0; i < digits; ++i) limit *= 10;
    if (integer == limit) {
        integer /= 10;
        ++q;
    }
    std::string text = std::to_string(integer);
    const std::size_t last = text.find_last_not_of('0');
    text.erase(last + 1);
    result.digits = text;
    result.exponent = static_cast<int>(q) + digits - 1;
    return true;
}

double Rounded(const BigFloat& value) {
    double result;
    if (!value.RoundToDouble(BigFloat::kExactErrorBits, result)) result = value.ToDouble();
    return result;
}

const BigFloat& BigPi() {
    static const BigFloat value = BigFloat::FromWords(tables::kBigQuarterPi, BigFloat::kLimbs + 1, 2);
    return value;
}

const BigFloat& BigHalfPi() {
    static const BigFloat value = BigPi().Scaled(-1);
    return value;
}

const BigFloat& BigLn2() {
    static const BigFloat value = BigFloat::FromWords(tables::kBigLn2, BigFloat::kLimbs + 1, 0);
    return value;
}

}  // namespace tarvik::crmath
