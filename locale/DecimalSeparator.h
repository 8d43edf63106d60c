#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace modTarvik {

// Where the separator comes from: writes the user's decimal separator into buffer as single-byte
// text of the narrow character set (see SystemLocale.h), followed by a terminating NUL, within the
// first `size` bytes; writes nothing when it has no answer. The programs use SystemSeparatorSource;
// tests hand in their own answers.
using SeparatorSource = std::function<void(char* buffer, int size)>;

// Raised when no separator can be had: start-up cannot go on without one.
class InvalidArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The user's decimal separator as reported, normally one character, in UTF-16; empty until
// queried.
extern std::u16string DecimalSeparator;
// The code of the separator's first character in the narrow character set, as a signed 16-bit
// value written as decimal digits ("44" for the comma, "46" for the full stop); empty until
// queried. The key filter of the latitude box compares typed character codes with it.
extern std::string DecimalCode;

// Reads the separator once and sets DecimalSeparator and DecimalCode. Throws
// InvalidArgumentError when the answer is empty or begins with NUL.
void QueryDecimalSeparator(const SeparatorSource& source);
// The same with the system's own query.
void QueryDecimalSeparator();

// The part of text ahead of its first NUL; the empty text when text holds no NUL at all.
std::u16string CutAtNull(std::u16string text);

}  // namespace modTarvik
