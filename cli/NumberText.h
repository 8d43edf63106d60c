#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/DecimalDigits.h"

namespace tarvik::cli {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The texts of the numbers that the program writes, with ASCII digits and "E" for the exponent,
// as the window writes them.
class NumberText {
public:
    static constexpr int kShortest = 0;
    // Up to this many digits, a result's text is its exact value rounded, which the computation
    // gives; beyond, the text of its double, which 17 digits read back to the same bits.
    static constexpr int kExactDigits = 15;

    // digits: kShortest for the shortest text that reads back as the same double, or 1 to 17
    // significant digits with trailing zeros dropped, rounded half away from zero as the
    // window's toolkit rounds (15 gives the window's texts).
    // decimalSeparator stands in for the full stop, as UTF-8.
    NumberText(int digits, std::string decimalSeparator);

    // The digits that the computation is to round its results to (1 to 15), or 0 where the texts
    // are made from the doubles.
    int ResultDigits() const { return digits_ <= kExactDigits ? digits_ : 0; }

    // The longest separator that Write has room for: a character of UTF-8 has at most 4 bytes.
    static constexpr std::size_t kLongestSeparator = 8;
    // Room that Write needs for any text: a sign, "0.0000", 17 digits, "E-308", the separator.
    static constexpr std::size_t kLongestText = 32 + kLongestSeparator;

    // Appends the text of a double to out.
    void Append(double value, std::string& out) const;
    // Whether Write takes this text's separator: one of at most kLongestSeparator bytes.
    bool Writes() const { return writes_; }
    // Writes the same text from text on, which has room for kLongestText characters, where
    // Writes(); returns its end.
    char* Write(double value, char* text) const;
    // Appends the text of a number rounded to this text's digits (the computation's result).
    void Append(const DecimalDigits& value, std::string& out) const;
    // Whether Write takes value: one of at most 17 digits, as every result rounded to 1 to 15 is.
    static bool Writes(const DecimalDigits& value) { return value.digits.size() <= kMostDigits; }
    // Writes the same text from text on, which has room for kLongestText characters, where
    // Writes() and Writes(value); returns its end.
    char* Write(const DecimalDigits& value, char* text) const;

    // The text that Append writes for the double that text denotes, where text holds it already,
    // so that a latitude can be echoed rather than written anew: text itself ("52.5", "-0.001",
    // "90"), or text without the zeros that end its fraction ("52.50", "52.000" for "52"). text
    // must be a plain decimal with no sign but "-", no leading zeros, no exponent, and at most
    // 15 significant digits, no more than this text's digits, in the notation that this text's
    // digits write (fixed, not 1E-05): such a decimal is its double's 15-digit text (a double
    // resolves every decimal of 15 digits), and its shortest one. Empty for any other text, and
    // wherever the decimal separator is not the full stop.
    std::string_view OwnText(std::string_view text) const;

    // The finite double that the whole of text denotes in the C syntax ("52.5", "-1e3", with a
    // full stop); nothing for any other text, an infinity, NaN or a number beyond the doubles.
    static std::optional<double> ReadFinite(std::string_view text);
    // The same with decimalSeparator in place of the full stop (which is then no separator), blanks
    // around it and a leading "+" allowed: a number of a line or an option ("2,5E+14" with --locale).
    static std::optional<double> ReadDecimal(std::string_view text, std::string_view decimalSeparator);

private:
    static constexpr std::size_t kMostDigits = 17;

    // The ASCII text of value (full stop, "e") from text on; returns its end.
    char* Ascii(double value, char* text) const;
    // The text from text to end with the exponent's "e" as "E" and the full stop as the decimal
    // separator, changed in place (with room for the separator after end); returns its new end.
    char* Localized(char* text, char* end) const;
    // Appends that text to out, for a separator of any length.
    void AppendLocalized(char* text, char* end, std::string& out) const;

    int digits_;
    std::string separator_;
    bool fullStop_;
    bool writes_;
};

}  // namespace tarvik::cli
