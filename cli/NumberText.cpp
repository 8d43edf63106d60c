#include "cli/NumberText.h"

#include <charconv>
#include <utility>

namespace tarvik::cli {

NumberText::NumberText(int digits, std::string decimalSeparator)
    : digits_(digits), separator_(std::move(decimalSeparator)) {}

void NumberText::Append(double value, std::string& out) const {
    char text[64];
    // The general format with a precision is that of printf's %g, the form of the window's
    // texts; without one, the shortest text that reads back as value.
    const std::to_chars_result written =
        digits_ == kShortest ? std::to_chars(text, text + sizeof text, value)
                             : std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits_);
    for (const char* c = text; c != written.ptr; ++c) {
        if (*c == '.') {
            out += separator_;
        } else {
            out += *c == 'e' ? 'E' : *c;
        }
    }
}

}  // namespace tarvik::cli
