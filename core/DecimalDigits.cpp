#include "core/DecimalDigits.h"

#include "core/crmath/Bits.h"
#include "core/crmath/DoubleDouble.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tarvik {

namespace {

// A non-negative integer as 32-bit limbs, least significant first.
using Limbs = std::vector<std::uint32_t>;

void MultiplyBy(Limbs& n, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : n) {
        const std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) n.push_back(static_cast<std::uint32_t>(carry));
}

// Divides by 10^9 and returns the remainder.
std::uint32_t DivideByBillion(Limbs& n) {
    std::uint64_t rest = 0;
    for (std::size_t i = n.size(); i-- > 0;) {
        const std::uint64_t current = (rest << 32) | n[i];
        n[i] = static_cast<std::uint32_t>(current / 1000000000u);
        rest = current % 1000000000u;
    }
    while (!n.empty() && n.back() == 0) n.pop_back();
    return static_cast<std::uint32_t>(rest);
}

// The exact decimal digits of a finite positive double (at most 767 significant ones: its binary
// fraction is a finite decimal one) and the decimal exponent of the first: 0.75 gives "75" and -1.
// |x| = M 2^E: for E >= 0 the integer M 2^E, for E < 0 the integer M 5^-E with the decimal point
// moved -E places.
std::string ExactDigits(double x, int& exponent) {
    int e;
    const std::uint64_t mantissa = crmath::IntegerMantissa(x, e);
    Limbs n{static_cast<std::uint32_t>(mantissa), static_cast<std::uint32_t>(mantissa >> 32)};
    for (int k = 0; k < e; ++k) MultiplyBy(n, 2);
    for (int k = 0; k < -e; ++k) MultiplyBy(n, 5);
    while (!n.empty() && n.back() == 0) n.pop_back();
    std::string reversed;  // least significant digit first
    while (!n.empty()) {
        std::uint32_t chunk = DivideByBillion(n);
        for (int d = 0; d < 9 && (!n.empty() || chunk != 0); ++d, chunk /= 10) {
            reversed.push_back(static_cast<char>('0' + chunk % 10));
        }
    }
    const std::string digits(reversed.rbegin(), reversed.rend());
    exponent = static_cast<int>(digits.size()) - 1 + (e < 0 ? e : 0);
    return digits;
}

// The powers of ten that are doubles exactly.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The doubles nearest 10^-23 ... 10^37, for the decimal exponents whose texts of 1 to 15 digits the
// powers above reach.
constexpr int kSmallestNearestPower = -23;
constexpr int kLargestNearestPower = 37;
constexpr double kNearestPowersOfTen[] = {1e-23, 1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13,
                                          1e-12, 1e-11, 1e-10, 1e-9,  1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,
                                          1e-1,  1e0,   1e1,   1e2,   1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,
                                          1e10,  1e11,  1e12,  1e13,  1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,
                                          1e21,  1e22,  1e23,  1e24,  1e25,  1e26,  1e27,  1e28,  1e29,  1e30,  1e31,
                                          1e32,  1e33,  1e34,  1e35,  1e36,  1e37};
static_assert(sizeof kNearestPowersOfTen / sizeof kNearestPowersOfTen[0] ==
              kLargestNearestPower - kSmallestNearestPower + 1);

// "00" to "99", two characters each.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839404142434445464748495051525354555657"
    "585960616263646566676869707172737475767778798081828384858687888990919293949596979899";

}  // namespace

// y 10^-q is brought into [10^(digits-1), 10^digits) with an exact power of ten (Mul: 3 u^2, Div:
// 16 u^2), and its rounding to an integer is decided unless its fraction lies within the error
// (and the fraction's own rounding, below 2^-50) of a half.
bool DecimalDigits::RoundPair(double hi, double lo, double bound, int digits, DecimalDigits& text) {
    using crmath::DD;
    constexpr double u = crmath::kUnitRoundoff;
    if (!(hi >= 0x1p-1000 && hi < 0x1p1000)) return false;
    const DD y{hi, lo};
    // The decimal exponent of y from its binary one: 78913/2^18 is log10 2 to within 2^-20, which
    // over |exponent| <= 1000 gives floor(log10 y) within one, and the comparison with the next
    // power of ten (its nearest double) mends one too few; the scaled value's comparisons below
    // mend what is left (one step; where that would not do, y's text is left undecided). An
    // integer product and shift, where floor would be a library call on some processors.
    const int binaryExponent = static_cast<int>((crmath::BitsOf(hi) >> 52) & 0x7ff) - 1023;
    int decimalExponent = (binaryExponent * 78913) >> 18;
    if (decimalExponent + 1 >= kSmallestNearestPower && decimalExponent + 1 <= kLargestNearestPower &&
        hi >= kNearestPowersOfTen[decimalExponent + 1 - kSmallestNearestPower]) {
        ++decimalExponent;
    }
    int q = decimalExponent - (digits - 1);
    DD scaled{};
    const auto scale = [&y, &scaled](int tens) {
        if (tens < -22 || tens > 22) return false;
        scaled = tens <= 0 ? crmath::Mul(y, kPowersOfTen[-tens]) : crmath::Div(y, DD{kPowersOfTen[tens], 0.0});
        return true;
    };
    // Whether the pair lies below 10^(digits-1) or at or above 10^digits: its hi alone may be a
    // power of ten where the value lies just below it (y a unit below 10^17 rounds to 10^18 times
    // 10^-18 and to just below 1 times 10^-17, 10 and 1 in double precision).
    const auto below = [&scaled, digits] {
        return scaled.hi < kPowersOfTen[digits - 1] || (scaled.hi == kPowersOfTen[digits - 1] && scaled.lo < 0.0);
    };
    const auto above = [&scaled, digits] {
        return scaled.hi > kPowersOfTen[digits] || (scaled.hi == kPowersOfTen[digits] && scaled.lo >= 0.0);
    };
    // The estimate may lie one beyond the reach of the powers where the value lies within it
    // (10^23's nearest double is below 10^23): the first scaling takes the last power there is.
    if (q == -23 || q == 23) q = q < 0 ? -22 : 22;
    if (!scale(q)) return false;
    if (below()) {
        if (!scale(--q)) return false;
    } else if (above()) {
        if (!scale(++q)) return false;
    }
    if (below() || above()) return false;
    // floor(scaled.hi), exact: 0 < scaled.hi <= 10^15 < 2^50, where the conversion truncates.
    auto integer = static_cast<std::uint64_t>(scaled.hi);
    double fraction = (scaled.hi - static_cast<double>(integer)) + scaled.lo;
    if (fraction < 0.0) {
        integer -= 1;
        fraction += 1.0;
    } else if (fraction >= 1.0) {
        integer += 1;
        fraction -= 1.0;
    }
    const double error = scaled.hi * (bound + 16 * u * u) * 1.01 + 0x1p-50;
    if (std::fabs(fraction - 0.5) <= error) return false;
    if (fraction > 0.5) ++integer;
    if (static_cast<double>(integer) == kPowersOfTen[digits]) {
        integer /= 10;
        ++q;
    }
    // The integer's 16 digits with leading zeros, in four groups of four that wait for nothing but
    // two divisions by constants (so that they are computed side by side, not one after another),
    // and of them the last `digits` without the trailing zeros.
    char written[16];
    const auto high = static_cast<std::uint32_t>(integer / 100000000u);
    const auto low = static_cast<std::uint32_t>(integer % 100000000u);
    const std::uint32_t groups[4] = {high / 10000u, high % 10000u, low / 10000u, low % 10000u};
    for (int g = 0; g < 4; ++g) {
        std::memcpy(written + 4 * g, kDigitPairs + 2 * (groups[g] / 100u), 2);
        std::memcpy(written + 4 * g + 2, kDigitPairs + 2 * (groups[g] % 100u), 2);
    }
    const char* begin = written + (16 - digits);
    const char* end = written + 16;
    while (end[-1] == '0') --end;  // the first digit is no zero
    text.digits.assign(begin, static_cast<std::size_t>(end - begin));
    text.exponent = q + digits - 1;
    return true;
}

DecimalDigits DecimalDigits::OfDouble(double value, int digits) {
    DecimalDigits result;
    result.negative = std::signbit(value);
    if (value == 0.0) return result;
    int exponent = 0;
    std::string exact = ExactDigits(std::fabs(value), exponent);
    exact.append(18, '0');  // digits to round at, where the value has fewer
    // Rounded half away from zero: the first dropped digit 5 or more rounds up, whatever follows.
    const auto count = static_cast<std::size_t>(digits);
    std::string kept = exact.substr(0, count);
    if (exact[count] >= '5') {
        std::size_t i = count;
        while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
        if (i == 0) {
            kept.insert(kept.begin(), '1');
            kept.pop_back();
            ++exponent;
        } else {
            ++kept[i - 1];
        }
    }
    kept.erase(kept.find_last_not_of('0') + 1);
    result.digits = kept;
    result.exponent = exponent;
    return result;
}

std::string DecimalDigits::GForm(int precision) const {
    std::string text = negative ? "-" : "";
    // The digits with a decimal point after the first `whole` of them (zeros put in front where
    // there are none, and behind where the digits end before the point).
    const auto number = [this, &text](int whole) {
        if (whole <= 0) {
            text.append("0.").append(static_cast<std::size_t>(-whole), '0').append(digits);
        } else if (static_cast<std::size_t>(whole) >= digits.size()) {
            text.append(digits).append(static_cast<std::size_t>(whole) - digits.size(), '0');
        } else {
            text.append(digits, 0, static_cast<std::size_t>(whole)).append(1, '.').append(digits, static_cast<std::size_t>(whole));
        }
    };
    if (exponent >= -4 && exponent < precision) {
        number(exponent + 1);
        return text;
    }
    number(1);
    const int magnitude = exponent < 0 ? -exponent : exponent;
    text.append(exponent < 0 ? "e-" : "e+");
    if (magnitude < 10) text.append(1, '0');
    text.append(std::to_string(magnitude));
    return text;
}

}  // namespace tarvik
