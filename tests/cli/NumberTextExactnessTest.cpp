// The texts that tarvik-zone writes for doubles (a latitude, and psi and z with 16 and 17 digits)
// against MPFR: each the double's exact value rounded to the digits, half away from zero. The
// cases are the hardest ones there are: the doubles nearest the midpoints between two texts, and
// the doubles that are such a midpoint exactly, over the whole range of the doubles.

#include <mpfr.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/NumberText.h"
#include "core/DecimalDigits.h"

using tarvik::DecimalDigits;
using tarvik::cli::NumberText;

namespace {

// x's digits from MPFR and the decimal exponent of the first.
std::string MpfrDigits(mpfr_srcptr x, int digits, mpfr_rnd_t rounding, long& exponent) {
    mpfr_exp_t after = 0;
    char* text = mpfr_get_str(nullptr, &after, 10, static_cast<std::size_t>(digits), x, rounding);
    std::string all(text);
    mpfr_free_str(text);
    exponent = static_cast<long>(after) - 1;
    return all[0] == '-' ? all.substr(1) : all;
}

// x rounded to `digits` digits, half away from zero, in the layout that tarvik-zone writes: to
// nearest by MPFR, and away from zero where x lies exactly halfway, that is where its digits + 1
// digits are exact (rounded down and up alike) and the last of them is a 5.
std::string Reference(double x, int digits) {
    mpfr_t value;
    mpfr_init2(value, 53);
    mpfr_set_d(value, x, MPFR_RNDN);
    long exponent = 0;
    const std::string down = MpfrDigits(value, digits + 1, MPFR_RNDZ, exponent);
    const bool half = down == MpfrDigits(value, digits + 1, MPFR_RNDA, exponent) && down.back() == '5';
    DecimalDigits rounded;
    rounded.negative = std::signbit(x);
    rounded.digits = MpfrDigits(value, digits, half ? MPFR_RNDA : MPFR_RNDN, exponent);
    rounded.digits.erase(rounded.digits.find_last_not_of('0') + 1);
    rounded.exponent = static_cast<int>(exponent);
    mpfr_clear(value);
    std::string text = rounded.GForm(digits);
    for (char& c : text) {
        if (c == 'e') c = 'E';
    }
    return text;
}

}  // namespace

TEST(NumberTextExactness, EverySettingRoundsTheHardestDoublesAsMpfr) {
    std::mt19937_64 random(20270103);
    const auto digitsOf = [&](int count) {  // a random whole number of `count` digits
        std::string text(1, static_cast<char>('1' + random() % 9));
        while (static_cast<int>(text.size()) < count) text += static_cast<char>('0' + random() % 10);
        return text;
    };
    for (const int digits : {1, 2, 6, 14, 15, 16, 17}) {
        const NumberText numbers(digits, ".");
        std::vector<double> values;
        // The doubles nearest the midpoints d.ddd5 10^e and their neighbours, e over the whole range.
        for (int first = -324; first <= 308; ++first) {
            for (int i = 0; i < 3; ++i) {
                const std::string midpoint = digitsOf(digits) + "5e" + std::to_string(first - digits);
                double x = 0.0;
                const auto [end, error] = std::from_chars(midpoint.data(), midpoint.data() + midpoint.size(), x);
                if (error != std::errc() || x == 0.0 || !std::isfinite(x)) continue;
                for (const double value : {x, std::nextafter(x, 0.0), std::nextafter(x, INFINITY)}) {
                    if (std::isfinite(value) && value != 0.0) values.insert(values.end(), {value, -value});
                }
            }
        }
        // The midpoints that are doubles: m 2^-n, whose decimal digits are those of m 5^n, and
        // c 10^j = (c 5^j) 2^j for a c of digits + 1 digits ending in 5.
        for (int n = 1; n <= 25; ++n) {
            const double five = std::pow(5.0, n);
            const double low = std::ceil(std::pow(10.0, digits) / five);
            const double high = std::floor((std::pow(10.0, digits + 1) - 1) / five);
            for (int i = 0; i < 8 && low <= high && low < 0x1p53; ++i) {
                auto m = static_cast<std::uint64_t>(low + std::fmod(static_cast<double>(random() >> 11), high - low + 1));
                m |= 1;
                if (m > high || m >= (std::uint64_t{1} << 53)) continue;
                values.push_back(std::ldexp(static_cast<double>(m), -n));
            }
        }
        for (int j = 1; j <= 22; ++j) {
            for (int i = 0; i < 8; ++i) {
                const double c = std::stod(digitsOf(digits) + "5");
                const double m = c * std::pow(5.0, j);  // exact while below 2^53
                if (m < 0x1p53) values.push_back(std::ldexp(m, j));
            }
        }
        for (const double value : values) {
            std::string text;
            numbers.Append(value, text);
            ASSERT_EQ(text, Reference(value, digits)) << std::hexfloat << value << " with " << digits << " digits";
        }
    }
}
