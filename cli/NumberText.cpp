#include "cli/NumberText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <utility>

#include "core/crmath/Bits.h"

namespace tarvik::cli {

namespace {

// 5^0 to 5^25; 5^26 alone has 19 digits.
constexpr std::uint64_t kPowersOfFive[] = {
    1u, 5u, 25u, 125u, 625u, 3125u, 15625u, 78125u, 390625u, 1953125u, 9765625u, 48828125u, 244140625u,
    1220703125u, 6103515625u, 30517578125u, 152587890625u, 762939453125u, 3814697265625u, 19073486328125u,
    95367431640625u, 476837158203125u, 2384185791015625u, 11920928955078125u, 59604644775390625u,
    298023223876953125u};

int DigitCount(std::uint64_t n) {
    int count = 1;
    for (; n >= 10; n /= 10) ++count;
    return count;
}

// Whether the finite positive x lies exactly halfway between two numbers of `digits` significant
// digits, that is whether its decimal expansion (finite, as every double's is) has digits + 1
// significant digits, the last of them a 5. x = m 2^e with m odd:
//  - for e >= 0 its last nonzero digit is a 5 only where 5^(e+1) divides m, and then
//    x = (m / 5^e) 10^e: the significant digits are those of m / 5^e;
//  - for e < 0, x = m 5^-e 10^e: those of m 5^-e, which is odd and ends in 5; more than 18
//    digits once 5^-e alone has them.
bool IsHalfway(double x, int digits) {
    int e = 0;
    std::uint64_t m = crmath::IntegerMantissa(x, e);
    const int zeros = std::countr_zero(m);
    m >>= zeros;
    e += zeros;
    std::uint64_t significand = 0;
    if (e >= 0) {
        if (e >= 22) return false;  // 5^23 > 2^53 > m
        const std::uint64_t power = kPowersOfFive[e];
        if (m % (5 * power) != 0) return false;
        significand = m / power;
    } else {
        if (-e >= static_cast<int>(std::size(kPowersOfFive))) return false;
        const crmath::UInt128 product = static_cast<crmath::UInt128>(m) * kPowersOfFive[-e];
        if (product >= 1000000000000000000u) return false;  // 19 digits or more
        significand = static_cast<std::uint64_t>(product);
    }
    return DigitCount(significand) == digits + 1;
}

// The text of a number (-1)^negative d1.d2...dcount 10^exponent in printf's %.*g layout, as
// DecimalDigits::GForm writes it: fixed notation where -4 <= exponent < precision, otherwise one
// digit before the point and "e", the exponent's sign and at least two digits after the digits.
// digits has no trailing zeros (but for the digit of zero); returns the end of the text.
char* GeneralLayout(bool negative, const char* digits, int count, int exponent, int precision, char* p) {
    if (negative) *p++ = '-';
    const bool fixed = exponent >= -4 && exponent < precision;
    const int whole = fixed ? exponent + 1 : 1;  // digits before the point
    if (whole <= 0) {
        *p++ = '0';
        *p++ = '.';
        p = std::fill_n(p, -whole, '0');
        p = std::copy_n(digits, count, p);
    } else if (whole >= count) {
        p = std::copy_n(digits, count, p);
        p = std::fill_n(p, whole - count, '0');
    } else {
        p = std::copy_n(digits, whole, p);
        *p++ = '.';
        p = std::copy_n(digits + whole, count - whole, p);
    }
    if (!fixed) {
        const int magnitude = exponent < 0 ? -exponent : exponent;
        *p++ = 'e';
        *p++ = exponent < 0 ? '-' : '+';
        if (magnitude < 10) *p++ = '0';
        p = std::to_chars(p, p + 4, magnitude).ptr;
    }
    return p;
}

// 10^0 to 10^22, which times a double's 53-bit integer mantissa stays below 2^127.
constexpr int kLargestScale = 22;
constexpr std::array<crmath::UInt128, kLargestScale + 1> kPowersOfTen = [] {
    std::array<crmath::UInt128, kLargestScale + 1> powers{};
    powers[0] = 1;
    for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * 10;
    return powers;
}();

// x (finite, positive) rounded to `digits` significant digits (1 to 17), half away from zero,
// as significand 10^(exponent - digits + 1) with 10^(digits-1) <= significand < 10^digits, in
// exact integer arithmetic where it reaches: x = m 2^-n with n > 0 (x below 2^52) and
// x 10^k = m 10^k 2^-n for k = digits - 1 - exponent between 0 and 22 (x below 10^digits and from
// about 10^(digits - 23) on: 10^-6 to 2^52 for 17 digits, 10^-8 to 10^15 for 15).
// The whole part of m 10^k / 2^n and the remainder against the half decide the rounding exactly,
// ties included. False where x lies outside that range.
bool RoundExactly(double x, int digits, std::uint64_t& significand, int& exponent) {
    int e = 0;
    const std::uint64_t m = crmath::IntegerMantissa(x, e);  // 2^52 <= m < 2^53
    if (e >= 0 || e < -127) return false;
    const int n = -e;
    // floor(log10 x) or one less: x lies in [2^(e+52), 2^(e+53)).
    exponent = static_cast<int>(std::floor((e + 52) * 0.30102999566398120));
    const crmath::UInt128 top = kPowersOfTen[static_cast<std::size_t>(digits)];
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int k = digits - 1 - exponent;
        if (k < 0 || k > kLargestScale) return false;
        const crmath::UInt128 scaled = static_cast<crmath::UInt128>(m) * kPowersOfTen[static_cast<std::size_t>(k)];
        crmath::UInt128 whole = scaled >> n;
        if (whole >= top) {  // the exponent was one too low
            ++exponent;
            continue;
        }
        if (whole < top / 10) return false;  // never: the estimate is not too high
        const crmath::UInt128 rest = scaled - (whole << n);
        if (rest >= crmath::UInt128{1} << (n - 1)) ++whole;  // a half and more rounds away from zero
        if (whole == top) {  // 9.99...5 rounded up to 10
            whole /= 10;
            ++exponent;
        }
        significand = static_cast<std::uint64_t>(whole);
        return true;
    }
    return false;
}

// The text of x rounded to `digits` significant digits (1 to 17), half away from zero, in
// printf's %.*g layout: DecimalDigits::OfDouble(x, digits).GForm(digits), without the exact
// expansion. In the common range the digits come from RoundExactly; elsewhere the standard
// library writes the correctly rounded digits from the double itself, breaking ties to even, so
// that there the ties (a double of digits + 1 significant digits ending in 5) take the exact
// expansion, which rounds them away from zero.
char* RoundedText(double x, int digits, char* text, char* end) {
    if (x == 0.0 || !std::isfinite(x)) return std::to_chars(text, end, x, std::chars_format::general, digits).ptr;
    std::uint64_t significand = 0;
    int exponent = 0;
    if (RoundExactly(std::fabs(x), digits, significand, exponent)) {
        char written[24];
        char* last = std::to_chars(written, written + sizeof written, significand).ptr;
        while (last > written + 1 && last[-1] == '0') --last;
        return GeneralLayout(std::signbit(x), written, static_cast<int>(last - written), exponent, digits, text);
    }
    if (IsHalfway(std::fabs(x), digits)) {
        const std::string exact = DecimalDigits::OfDouble(x, digits).GForm(digits);
        return std::copy(exact.begin(), exact.end(), text);
    }
    return std::to_chars(text, end, x, std::chars_format::general, digits).ptr;
}

}  // namespace

std::optional<double> NumberText::ReadFinite(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<double> NumberText::ReadDecimal(std::string_view text, std::string_view decimalSeparator) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    if (decimalSeparator == ".") return ReadFinite(text);
    if (text.find('.') != std::string_view::npos) return std::nullopt;
    const std::size_t separator = text.find(decimalSeparator);
    if (separator == std::string_view::npos) return ReadFinite(text);
    std::string written(text.substr(0, separator));
    written += '.';
    written += text.substr(separator + decimalSeparator.size());
    return ReadFinite(written);
}

NumberText::NumberText(int digits, std::string decimalSeparator)
    : digits_(digits),
      separator_(std::move(decimalSeparator)),
      fullStop_(separator_ == "."),
      writes_(separator_.size() <= kLongestSeparator) {}

void NumberText::Append(double value, std::string& out) const {
    char text[kLongestText];
    AppendLocalized(text, Ascii(value, text), out);
}

char* NumberText::Write(double value, char* text) const { return Localized(text, Ascii(value, text)); }

char* NumberText::Ascii(double value, char* text) const {
    constexpr std::size_t kRoom = kLongestText - kLongestSeparator;
    return digits_ == kShortest ? std::to_chars(text, text + kRoom, value).ptr : RoundedText(value, digits_, text, text + kRoom);
}

void NumberText::Append(const DecimalDigits& value, std::string& out) const {
    const std::string& digits = value.digits;
    if (digits.size() > kMostDigits) {  // more digits than any of the run's texts has
        std::string text = value.GForm(digits_);
        AppendLocalized(text.data(), text.data() + text.size(), out);
        return;
    }
    char text[kLongestText];
    AppendLocalized(text, GeneralLayout(value.negative, digits.data(), static_cast<int>(digits.size()), value.exponent, digits_, text), out);
}

char* NumberText::Write(const DecimalDigits& value, char* text) const {
    const std::string& digits = value.digits;
    return Localized(text, GeneralLayout(value.negative, digits.data(), static_cast<int>(digits.size()), value.exponent, digits_, text));
}

std::string_view NumberText::OwnText(std::string_view text) const {
    if (!fullStop_ || digits_ > kExactDigits) return {};
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    const char* const whole = p;
    while (p != end && IsDigit(*p)) ++p;
    const auto wholeCount = static_cast<int>(p - whole);
    if (wholeCount == 0 || (wholeCount > 1 && *whole == '0')) return {};
    const char* own = p;  // the end of the own text: the zeros that end a fraction are dropped
    int fractionCount = 0;
    const char* const fraction = p + 1;
    if (p != end) {
        if (*p++ != '.') return {};
        while (p != end && IsDigit(*p)) ++p;
        if (p != end) return {};
        while (p != fraction && p[-1] == '0') --p;
        fractionCount = static_cast<int>(p - fraction);
        if (fractionCount > 0) own = p;
    }
    // The decimal exponent of the first significant digit, and how many there are.
    int exponent = 0;
    int significant = 0;
    if (*whole != '0') {
        exponent = wholeCount - 1;
        significant = wholeCount + fractionCount;
        if (fractionCount == 0) {
            for (const char* last = whole + wholeCount - 1; *last == '0'; --last) --significant;
        }
    } else if (fractionCount == 0) {
        return {text.data(), static_cast<std::size_t>(own - text.data())};  // "0" or "-0" at every setting
    } else {
        int zeros = 0;
        while (fraction[zeros] == '0') ++zeros;
        exponent = -(zeros + 1);
        significant = fractionCount - zeros;
    }
    const std::string_view ownText(text.data(), static_cast<std::size_t>(own - text.data()));
    if (significant > (digits_ == kShortest ? kExactDigits : digits_)) return {};
    if (digits_ != kShortest) return exponent >= -4 && exponent < digits_ ? ownText : std::string_view();
    // The shortest text writes a whole number from 2^53 on as its double's exact value
    // (123456789012345000 as 123456789012344992); below 10^15 every whole number is a double.
    if (exponent >= kExactDigits) return {};
    // It takes the fixed notation where that is no longer than d.ddde+XX, the exponent of at
    // least two digits.
    const int magnitude = exponent < 0 ? -exponent : exponent;
    const int exponentNotation = significant + (significant > 1 ? 1 : 0) + 2 + (magnitude >= 100 ? 3 : 2);
    return static_cast<int>(ownText.size()) - (negative ? 1 : 0) <= exponentNotation ? ownText : std::string_view();
}

namespace {

// The exponent's "e" as "E": an exponent is a text's end, "e", its sign and two or three digits.
void CapitalExponent(char* text, char* end) {
    const std::ptrdiff_t length = end - text;
    if (length > 4 && end[-4] == 'e') end[-4] = 'E';
    if (length > 5 && end[-5] == 'e') end[-5] = 'E';
}

}  // namespace

char* NumberText::Localized(char* text, char* end) const {
    CapitalExponent(text, end);
    if (fullStop_) return end;
    char* const point = std::find(text, end, '.');
    if (point == end) return end;
    // The separator in the point's place, the digits after it moved to make room.
    const std::size_t size = separator_.size();
    std::copy_backward(point + 1, end, end + size - 1);
    std::copy(separator_.begin(), separator_.end(), point);
    return end + size - 1;
}

void NumberText::AppendLocalized(char* text, char* end, std::string& out) const {
    if (writes_) {
        out.append(text, static_cast<std::size_t>(Localized(text, end) - text));
        return;
    }
    // A separator longer than the room kept for it: the text in pieces around it.
    CapitalExponent(text, end);
    char* const point = std::find(text, end, '.');
    out.append(text, static_cast<std::size_t>(point - text));
    if (point == end) return;
    out += separator_;
    out.append(point + 1, static_cast<std::size_t>(end - point - 1));
}

}  // namespace tarvik::cli
