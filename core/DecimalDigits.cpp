#include "core/DecimalDigits.h"

#include "core/crmath/Bits.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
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

}  // namespace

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
