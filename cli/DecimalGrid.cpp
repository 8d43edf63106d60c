#include "cli/DecimalGrid.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "cli/MessageText.h"
#include "cli/NumberText.h"

namespace tarvik::cli {

namespace {

// Digits that a whole multiple may hold, so that sums and products of the grid stay within
// 128 bits: 10^30 and its steps are far inside 2^127.
constexpr int kMostDigits = 30;

constexpr WideInteger Power10(int n) {
    WideInteger value = 1;
    while (n-- > 0) value *= 10;
    return value;
}
constexpr WideInteger kLimit = Power10(kMostDigits);

// A decimal number as digits times a power of ten.
struct Decimal {
    WideInteger digits = 0;
    int exponent = 0;
    int count = 0;  // significant digits
};

std::optional<Decimal> Parse(std::string_view text, std::string_view separator) {
    Decimal number;
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    bool anyDigit = false;
    bool inFraction = false;
    while (!text.empty()) {
        if (IsDigit(text.front())) {
            anyDigit = true;
            if (number.count > 0 || text.front() != '0') {
                if (++number.count > kMostDigits) return std::nullopt;
            }
            number.digits = number.digits * 10 + (text.front() - '0');
            if (inFraction) --number.exponent;
            text.remove_prefix(1);
        } else if (!inFraction && text.substr(0, separator.size()) == separator) {
            inFraction = true;
            text.remove_prefix(separator.size());
        } else {
            break;
        }
    }
    if (!anyDigit) return std::nullopt;
    if (!text.empty()) {
        if (text.front() != 'e' && text.front() != 'E') return std::nullopt;
        text.remove_prefix(1);
        int exponent = 0;
        if (!text.empty() && text.front() == '+') text.remove_prefix(1);
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), exponent);
        if (error != std::errc() || end != text.data() + text.size() || exponent > 400 || exponent < -400) {
            return std::nullopt;
        }
        number.exponent += exponent;
    }
    if (negative) number.digits = -number.digits;
    return number;
}

// The decimal digits of a whole number.
std::string Digits(WideInteger digits) {
    std::string text;
    AppendDecimal(digits, text);
    return text;
}

}  // namespace

std::string DecimalGrid::Set(std::string_view from, std::string_view to, std::string_view step,
                             std::string_view decimalSeparator, std::uint64_t maxRows) {
    // A step may be a fraction of a decimal over a whole number, "1/120": the rows are then the
    // exact multiples of it, as a grid of 1/120 degree has them, each rounded once.
    divisor_ = 1;
    std::string_view stepDecimal = step;
    if (const std::size_t slash = step.find('/'); slash != std::string_view::npos) {
        const std::string_view below = step.substr(slash + 1);
        std::uint64_t divisor = 0;
        const auto [end, error] = std::from_chars(below.data(), below.data() + below.size(), divisor);
        if (below.empty() || !IsDigit(below.front()) || error != std::errc() || end != below.data() + below.size() ||
            divisor == 0 || divisor > 1'000'000'000) {
            return "--step " + MessageText::Quoted(step) +
                   " is neither a decimal number nor a decimal over a whole number from 1 to 10^9 (1/120)";
        }
        divisor_ = divisor;
        stepDecimal = step.substr(0, slash);
    }
    const std::optional<Decimal> first = Parse(from, decimalSeparator);
    const std::optional<Decimal> last = Parse(to, decimalSeparator);
    const std::optional<Decimal> increment = Parse(stepDecimal, decimalSeparator);
    const auto notDecimal = [](std::string_view option, std::string_view text) {
        return std::string(option) + " " + MessageText::Quoted(text) + " is not a decimal number of at most 30 digits";
    };
    if (!first) return notDecimal("--from", from);
    if (!last) return notDecimal("--to", to);
    if (!increment) return notDecimal("--step", step);
    if (increment->digits == 0) return "the step is 0";

    // All three as whole multiples of the smallest power of ten among them.
    exponent_ = std::min({first->exponent, last->exponent, increment->exponent});
    const auto scaled = [this](const Decimal& number, WideInteger& into) {
        WideInteger value = number.digits;
        for (int i = exponent_; i < number.exponent; ++i) {
            if (value > kLimit || value < -kLimit) return false;
            value *= 10;
        }
        into = value;
        return value <= kLimit && value >= -kLimit;
    };
    WideInteger end = 0;
    const WideInteger divisor = static_cast<WideInteger>(divisor_);
    const auto overDivisor = [&](WideInteger& value) {
        if (value > kLimit / divisor || value < -kLimit / divisor) return false;
        value *= divisor;
        return true;
    };
    if (!scaled(*first, from_) || !scaled(*last, end) || !scaled(*increment, step_) || !overDivisor(from_) ||
        !overDivisor(end)) {
        return "--from, --to and --step together have more digits than a table can keep exactly";
    }
    const WideInteger span = end - from_;
    if ((span > 0 && step_ < 0) || (span < 0 && step_ > 0)) return "the step leads away from --to";
    const WideInteger rows = span / step_ + 1;
    if (rows > static_cast<WideInteger>(maxRows)) {
        return "the table would have " + Digits(rows) + " rows, more than --max-rows " + std::to_string(maxRows);
    }
    rows_ = static_cast<std::uint64_t>(rows);
    // Every row is a latitude: the first and the last (the grid runs between them) lie between
    // the poles, as doubles.
    for (const std::uint64_t row : {std::uint64_t{0}, rows_ - 1}) {
        const std::optional<double> value = RowValue(row);
        if (!value || !(std::fabs(*value) <= 90.0)) {
            rows_ = 0;
            return std::string(row == 0 ? "the table's first latitude" : "the table's last latitude") +
                   " is beyond the poles (-90 to 90)";
        }
    }
    return {};
}

std::optional<double> DecimalGrid::RowValue(std::uint64_t row) const {
    // digits times 10^exponent (over the divisor), as the standard conversion reads it: rounded
    // once, to nearest.
    const WideInteger multiple = from_ + static_cast<WideInteger>(row) * step_;
    std::string text;
    if (divisor_ == 1) {
        text = Digits(multiple);
    } else {
        // multiple / divisor as a decimal: its whole part, then the digits of its fraction up to a
        // last digit 1 where the division leaves a remainder. The value x = (multiple / N) 10^e, if it
        // is no midpoint between two doubles of its binade [2^(E-1), 2^E), lies at least
        // 2^(E-53) / (N 10^max(0,-e)) from every one (the distance times that denominator is a
        // nonzero whole multiple of 2^(E-53)); the digits stop where what they leave out,
        // below 10^(e-f), is smaller than that, so the text and x round alike. A quotient with a
        // finite decimal expansion (a midpoint among them) ends within 30 digits, N being below 2^30:
        // the division reaches its end, and the text is exact.
        const WideInteger divisor = static_cast<WideInteger>(divisor_);
        const bool negative = multiple < 0;
        const WideInteger magnitude = negative ? -multiple : multiple;
        if (negative) text += '-';
        AppendDecimal(magnitude / divisor, text);
        WideInteger rest = magnitude % divisor;
        int binade = 0;
        std::frexp(static_cast<double>(magnitude) / static_cast<double>(divisor_) * std::pow(10.0, exponent_), &binade);
        const int fractionDigits = std::max(32, std::max(exponent_, 0) + 10 + static_cast<int>((54 - binade) * 0.30103) + 4);
        text += '.';
        for (int i = 0; i < fractionDigits && rest != 0; ++i) {
            rest *= 10;
            text += static_cast<char>('0' + static_cast<int>(rest / divisor));
            rest %= divisor;
        }
        text += rest != 0 ? '1' : '0';
    }
    text += 'e';
    text += std::to_string(exponent_);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc()) return std::nullopt;
    return value;
}

double DecimalGrid::At(std::uint64_t row) const {
    // Set has checked that every row is a latitude; a row beyond the grid is the caller's fault.
    if (row >= rows_) throw std::out_of_range("the table has no row " + std::to_string(row + 1));
    return *RowValue(row);
}

}  // namespace tarvik::cli
