#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvik::cli {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The texts of the numbers that the program writes, with ASCII digits and "E" for the exponent,
// as the window writes them.
class NumberText {
public:
    static constexpr int kShortest = 0;

    // digits: kShortest for the shortest text that reads back as the same double, or 1 to 17
    // significant digits with trailing zeros dropped, rounded half away from zero as the
    // window's toolkit rounds (15 gives the window's texts).
    // decimalSeparator stands in for the full stop, as UTF-8.
    NumberText(int digits, std::string decimalSeparator);

    // Appends the text of value to out.
    void Append(double value, std::string& out) const;

    // The finite double that the whole of text denotes in the C syntax ("52.5", "-1e3", with a
    // full stop); nothing for any other text, an infinity, NaN or a number beyond the doubles.
    static std::optional<double> ReadFinite(std::string_view text);

private:
    std::string Rounded(double value) const;

    int digits_;
    std::string separator_;
    bool fullStop_;
};

}  // namespace tarvik::cli
