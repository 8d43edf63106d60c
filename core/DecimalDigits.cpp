#include "core/DecimalDigits.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string_view>

namespace tarvik {

DecimalDigits DecimalDigits::OfDouble(double value, int digits) {
    DecimalDigits result;
    result.negative = std::signbit(value);
    if (value == 0.0) return result;
    // The exact decimal digits of |value| (a double has at most 767 significant ones) and its
    // decimal exponent: 0.75 gives "75000..." and -1.
    char text[900];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific, 800);
    const std::string_view all(text, static_cast<std::size_t>(written.ptr - text));
    const std::size_t e = all.find('e');
    std::string exact(1, all[0]);
    exact.append(all.substr(2, e - 2));
    int exponent = 0;
    const char* start = all.data() + e + 1 + (all[e + 1] == '+' ? 1 : 0);
    std::from_chars(start, all.data() + all.size(), exponent);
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
