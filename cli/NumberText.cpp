#include "cli/NumberText.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace tarvik::cli {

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
    : digits_(digits), separator_(std::move(decimalSeparator)), fullStop_(separator_ == ".") {}

void NumberText::Append(double value, std::string& out) const {
    const std::size_t start = out.size();
    if (digits_ == kShortest) {
        // The shortest text that reads back as value.
        char text[32];
        out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
    } else {
        out += DecimalDigits::OfDouble(value, digits_).GForm(digits_);
    }
    Localized(start, out);
}

void NumberText::Append(const DecimalDigits& value, std::string& out) const {
    const std::size_t start = out.size();
    out += value.GForm(digits_);
    Localized(start, out);
}

// The exponent as "E" and the user's decimal separator, in the text from start on.
void NumberText::Localized(std::size_t start, std::string& out) const {
    const std::size_t exponent = out.find('e', start);
    if (exponent != std::string::npos) out[exponent] = 'E';
    if (!fullStop_) {
        const std::size_t point = out.find('.', start);
        if (point != std::string::npos) out.replace(point, 1, separator_);
    }
}

}  // namespace tarvik::cli
