#include "cli/NumberText.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace tarvik::cli {

namespace {

// The exact decimal digits of |value| (a double has at most 767 significant ones, its binary
// fraction being a finite decimal one) and its decimal exponent: 0.75 gives "75000..." and -1.
std::pair<std::string, int> ExactDigits(double value) {
    char text[900];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific, 800);
    const std::string_view all(text, static_cast<std::size_t>(written.ptr - text));
    const std::size_t e = all.find('e');
    std::string digits(1, all[0]);
    digits.append(all.substr(2, e - 2));
    int exponent = 0;
    const char* start = all.data() + e + 1 + (all[e + 1] == '+' ? 1 : 0);
    std::from_chars(start, all.data() + all.size(), exponent);
    return {digits, exponent};
}

}  // namespace

std::optional<double> NumberText::ReadFinite(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

NumberText::NumberText(int digits, std::string decimalSeparator)
    : digits_(digits), separator_(std::move(decimalSeparator)), fullStop_(separator_ == ".") {}

void NumberText::Append(double value, std::string& out) const {
    const std::size_t start = out.size();
    if (digits_ == kShortest) {
        // The shortest text that reads back as value.
        char text[32];
        out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
    } else {
        out += Rounded(value);
    }
    const std::size_t exponent = out.find('e', start);
    if (exponent != std::string::npos) out[exponent] = 'E';
    if (!fullStop_) {
        const std::size_t point = out.find('.', start);
        if (point != std::string::npos) out.replace(point, 1, separator_);
    }
}

// The form of printf's %g with digits_ significant digits: fixed where the exponent lies between
// -4 and the digits, else scientific with an exponent of at least two digits; trailing zeros
// dropped. The digits are rounded as the window's toolkit rounds them, half away from zero, on
// the exact value: the standard conversion rounds an exact half to even, and 118128536495878.5
// would come out as ...878 where the window shows ...879.
std::string NumberText::Rounded(double value) const {
    auto [digits, exponent] = ExactDigits(value);
    const auto count = static_cast<std::size_t>(digits_);
    std::string kept = digits.substr(0, count);
    if (digits[count] >= '5') {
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
    if (kept.find_first_not_of('0') == std::string::npos) exponent = 0;

    std::string text = std::signbit(value) ? "-" : "";
    // The digits with a decimal point after the first `whole` of them (zeros put in front where
    // there are none), trailing zeros of the fraction dropped.
    const auto number = [&text](const std::string& all, int whole) {
        if (whole <= 0) {
            text.append("0.").append(static_cast<std::size_t>(-whole), '0').append(all);
        } else {
            text.append(all, 0, static_cast<std::size_t>(whole));
            if (static_cast<std::size_t>(whole) < all.size()) text.append(1, '.').append(all, static_cast<std::size_t>(whole));
        }
        if (text.find('.') != std::string::npos) {
            text.erase(text.find_last_not_of('0') + 1);
            if (text.back() == '.') text.pop_back();
        }
    };
    if (exponent >= -4 && exponent < digits_) {
        number(kept, exponent + 1);
        return text;
    }
    number(kept, 1);
    const int magnitude = exponent < 0 ? -exponent : exponent;
    text.append(exponent < 0 ? "e-" : "e+");
    if (magnitude < 10) text.append(1, '0');
    text.append(std::to_string(magnitude));
    return text;
}

}  // namespace tarvik::cli
