#include "cli/LatitudeText.h"

#include <array>
#include <optional>
#include <charconv>
#include <cstdint>
#include <utility>

#include "cli/MessageText.h"
#include "cli/NumberText.h"
#include "cli/WideInteger.h"

namespace tarvik::cli {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsHemisphere(char c) { return c == 'N' || c == 'S' || c == 'n' || c == 's'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

void SkipBlanks(std::string_view& text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
}

// Whether text begins with word, in any case.
bool StartsWithWord(std::string_view text, std::string_view word) {
    if (text.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if ((text[i] | 0x20) != word[i]) return false;
    }
    return true;
}

bool Consume(std::string_view& text, std::string_view prefix) {
    if (text.substr(0, prefix.size()) == prefix) {
        text.remove_prefix(prefix.size());
        return true;
    }
    return false;
}

std::string_view Digits(std::string_view& text) {
    std::size_t count = 0;
    while (count < text.size() && IsDigit(text[count])) ++count;
    const std::string_view digits = text.substr(0, count);
    text.remove_prefix(count);
    return digits;
}

// The parts of a latitude in their order, and the marks that may follow each. Seconds are
// looked for first, so that two apostrophes read as seconds rather than as minutes and a stray
// apostrophe.
enum Part { kDegrees = 0, kMinutes = 1, kSeconds = 2, kNoMark = 3 };

Part ConsumeMark(std::string_view& text) {
    static constexpr std::array<std::pair<std::string_view, Part>, 12> kMarks = {{
        {"\"", kSeconds}, {"\u2033", kSeconds}, {"\u201D", kSeconds}, {"''", kSeconds},
        {"'", kMinutes}, {"\u2032", kMinutes}, {"\u2019", kMinutes},
        {"\u00B0", kDegrees}, {"\u00BA", kDegrees}, {"\u02DA", kDegrees}, {"d", kDegrees}, {"D", kDegrees},
    }};
    for (const auto& [mark, part] : kMarks) {
        if (Consume(text, mark)) return part;
    }
    return kNoMark;
}

// One number as written: whole digits, fraction digits after the decimal separator, and the
// exponent ("e-5") when there is one.
struct Number {
    std::string_view whole;
    std::string_view fraction;
    bool hasSeparator = false;
    std::string_view exponent;
};

std::string_view WithoutLeadingZeros(std::string_view digits) {
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    return digits;
}

// Whole numbers of up to 15 digits, which the checks below keep to.
std::int64_t Whole(std::string_view digits) {
    std::int64_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

constexpr std::size_t kMostDigits = 15;

// The double nearest numerator / denominator (both positive), rounded once. Dividing the two as
// doubles would round three times once they pass 2^53, as they do with a dozen decimals of
// seconds. Instead the quotient is written out in decimal, 40 significant digits and a last
// digit 1 when the division does not end there, and the standard conversion rounds that: with
// a denominator below 10^19 the exact quotient lies at least 10^-35 of itself away from any
// point halfway between two doubles unless it is one, so the sticky digit never crosses one,
// and a quotient that ends is read exactly.
double NearestDouble(WideInteger numerator, WideInteger denominator) {
    std::string text;
    AppendDecimal(numerator / denominator, text);
    WideInteger remainder = numerator % denominator;
    int significant = text == "0" ? 0 : static_cast<int>(text.size());
    text += '.';
    constexpr int kDigits = 40;
    while (remainder != 0 && significant < kDigits) {
        remainder *= 10;
        const int digit = static_cast<int>(remainder / denominator);
        remainder %= denominator;
        text += static_cast<char>('0' + digit);
        if (significant > 0 || digit != 0) ++significant;
    }
    if (remainder != 0) text += '1';
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

LatitudeText::LatitudeText(std::string decimalSeparator)
    : separator_(std::move(decimalSeparator)), fullStop_(separator_ == ".") {}

LatitudeText::Result LatitudeText::Read(std::string_view text) const {
    text = Trimmed(text);
    // Plain decimal degrees with a full stop, by far the most common form, in one step. Any
    // other text, and any text that this step does not take whole, is read part by part.
    if (fullStop_ && !text.empty() && (IsDigit(text.front()) || text.front() == '-' || text.front() == '.')) {
        if (const std::optional<double> value = NumberText::ReadFinite(text)) return {*value, {}};
    }
    return ReadSlowly(text);
}

LatitudeText::Result LatitudeText::ReadSlowly(std::string_view text) const {
    const auto refuse = [](std::string reason) { return Result{0.0, std::move(reason)}; };
    if (text.empty()) return refuse("it is empty");

    // Words that the standard conversion would read as numbers that are none.
    std::string_view word = text;
    if (!word.empty() && (word.front() == '-' || word.front() == '+')) word.remove_prefix(1);
    if (StartsWithWord(word, "inf") || StartsWithWord(word, "nan")) return refuse("it is not a finite number");

    // The hemisphere, by a letter before or after the number, and the sign.
    if (text.front() == 'E' || text.front() == 'W' || text.back() == 'E' || text.back() == 'W') {
        return refuse("E and W mark a longitude");
    }
    char hemisphere = 0;
    if (IsHemisphere(text.front())) {
        hemisphere = text.front();
        text = Trimmed(text.substr(1));
    }
    if (!text.empty() && IsHemisphere(text.back())) {
        if (hemisphere != 0) return refuse("it has two hemisphere letters");
        hemisphere = text.back();
        text = Trimmed(text.substr(0, text.size() - 1));
    }
    bool negative = Consume(text, "-") || Consume(text, "\u2212");
    const bool hasSign = negative || Consume(text, "+");
    if (hasSign && hemisphere != 0) return refuse("a sign and a hemisphere letter together are ambiguous");
    negative = negative || hemisphere == 'S' || hemisphere == 's';

    // Up to three parts, each a number with or without its mark, joined by marks (and blanks
    // after them), by colons, or by blanks alone, but one way only.
    enum class Joint { kNone, kMarks, kColons, kBlanks } joint = Joint::kNone;
    std::array<Number, 3> parts;
    int count = 0;
    for (;;) {
        Number& number = parts[static_cast<std::size_t>(count)];
        const std::string_view start = text;
        number.whole = Digits(text);
        number.hasSeparator = Consume(text, separator_);
        number.fraction = Digits(text);
        if (number.whole.empty() && number.fraction.empty()) {
            text = start;
            if (text.empty()) return refuse(count == 0 ? "it holds no digits" : "it ends after a separator");
            return refuse("unexpected " + MessageText::FirstCharacter(text));
        }
        if ((!text.empty() && (text.front() == 'e' || text.front() == 'E')) && text.size() > 1) {
            std::string_view exponent = text.substr(1);
            if (!Consume(exponent, "+")) Consume(exponent, "-");
            if (!exponent.empty() && IsDigit(exponent.front())) {
                Digits(exponent);
                number.exponent = text.substr(0, text.size() - exponent.size());
                text = exponent;
            }
        }

        const Part mark = ConsumeMark(text);
        if (mark != kNoMark) {
            if (mark != count) return refuse("its parts are out of order");
            if (joint == Joint::kColons || joint == Joint::kBlanks) return refuse("it mixes marks with other separators");
            joint = Joint::kMarks;
        }
        ++count;

        std::string_view rest = text;
        SkipBlanks(rest);
        const bool blanks = rest.size() != text.size();
        if (rest.empty()) {
            text = rest;
            break;
        }
        if (count == 3) {
            text = rest;
            break;  // whatever follows is trailing text
        }
        if (rest.front() == ':') {
            if (joint == Joint::kMarks || joint == Joint::kBlanks) return refuse("it mixes colons with other separators");
            joint = Joint::kColons;
            rest.remove_prefix(1);
            SkipBlanks(rest);
            text = rest;
        } else if (mark != kNoMark) {
            text = rest;
        } else if (blanks && IsDigit(rest.front())) {
            if (joint == Joint::kMarks || joint == Joint::kColons) return refuse("it mixes blanks with other separators");
            joint = Joint::kBlanks;
            text = rest;
        } else {
            text = rest;
            break;
        }
    }

    if (!text.empty()) {
        const char other = separator_ == "," ? '.' : ',';
        if (text.front() == other || (text.front() == '.' && separator_ != ".")) {
            return refuse(MessageText::FirstCharacter(text) + " is not the decimal separator \"" + separator_ + "\"");
        }
        if (text.substr(0, separator_.size()) == separator_) return refuse("it has a second decimal separator");
        return refuse("unexpected " + MessageText::FirstCharacter(text));
    }

    // Decimal degrees: the text itself, through the standard conversion.
    if (count == 1) {
        const Number& degrees = parts[0];
        std::string ascii = negative ? "-" : "";
        ascii.append(degrees.whole.empty() ? "0" : degrees.whole);
        if (!degrees.fraction.empty()) ascii.append(".").append(degrees.fraction);
        ascii.append(degrees.exponent);
        double value = 0.0;
        const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
        if (error != std::errc() || end != ascii.data() + ascii.size()) return refuse("it is out of range");
        return {value, {}};
    }

    // Degrees, minutes and seconds: only the last part may have a fraction or stand alone
    // after a separator, minutes and seconds stay below 60, and there is no exponent.
    for (int i = 0; i < count; ++i) {
        const Number& part = parts[static_cast<std::size_t>(i)];
        if (!part.exponent.empty()) return refuse("an exponent belongs only to decimal degrees");
        if (i < count - 1 && part.hasSeparator) {
            return refuse(i == 0 ? "degrees must be whole when minutes follow" : "minutes must be whole when seconds follow");
        }
        if (WithoutLeadingZeros(part.whole).size() > kMostDigits || part.fraction.size() > kMostDigits) {
            return refuse("it has too many digits");
        }
    }
    const std::int64_t degrees = Whole(parts[0].whole);
    const std::int64_t minutes = Whole(parts[1].whole);
    if (minutes >= 60) return refuse("minutes must be below 60");
    const std::int64_t seconds = count == 3 ? Whole(parts[2].whole) : 0;
    if (seconds >= 60) return refuse("seconds must be below 60");

    // The latitude as a fraction of whole numbers, in units of the last part's last digit, so
    // that it is divided only once: 52°30' is exactly 52.5.
    const Number& last = parts[static_cast<std::size_t>(count - 1)];
    WideInteger scale = 1;
    for (std::size_t i = 0; i < last.fraction.size(); ++i) scale *= 10;
    WideInteger numerator = degrees * 60 + minutes;
    WideInteger denominator = 60;
    if (count == 3) {
        numerator = numerator * 60 + seconds;
        denominator *= 60;
    }
    numerator = numerator * scale + Whole(last.fraction);
    denominator *= scale;
    const double value = NearestDouble(numerator, denominator);
    return {negative ? -value : value, {}};
}

}  // namespace tarvik::cli
