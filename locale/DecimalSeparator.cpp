#include "locale/DecimalSeparator.h"

#include <array>
#include <string_view>

#include "locale/SystemLocale.h"

namespace modTarvik {

std::u16string DecimalSeparator;
std::string DecimalCode;

namespace {

// The query works on a text of exactly 100 characters and offers the system a single-byte copy
// of it one byte shorter, so the last byte always stays NUL and the answer is always terminated.
constexpr int kTextLength = 100;
constexpr int kOfferedLength = kTextLength - 1;

}  // namespace

void QueryDecimalSeparator(const SeparatorSource& source) {
    std::array<char, kTextLength> copy{};
    source(copy.data(), kOfferedLength);

    // Back to text, left-aligned in the working text; a double-byte code page can give fewer
    // characters than bytes, and blanks fill the rest.
    std::u16string working = NarrowToText(std::string_view(copy.data(), copy.size()));
    if (working.size() < kTextLength) {
        working.append(kTextLength - working.size(), u' ');
    }

    DecimalSeparator = CutAtNull(working);
    if (DecimalSeparator.empty()) {
        throw InvalidArgumentError("the user's decimal separator could not be read from the regional settings");
    }
    DecimalCode = std::to_string(KeyCode(DecimalSeparator));
}

void QueryDecimalSeparator() { QueryDecimalSeparator(SystemSeparatorSource); }

std::u16string CutAtNull(std::u16string text) {
    const std::size_t position = text.find(u'\0');
    return position == std::u16string::npos ? std::u16string() : text.substr(0, position);
}

}  // namespace modTarvik
