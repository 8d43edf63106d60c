#pragma once

#include <functional>
#include <stdexcept>

#include <QString>

namespace modTarvik {

// Where the separator comes from: writes the user's decimal separator into buffer as UTF-16,
// followed by a terminating NUL, within the first `size` units; writes nothing when it has no
// answer. The program uses SystemSeparatorSource; tests hand in their own answers.
using SeparatorSource = std::function<void(char16_t* buffer, int size)>;

// The user's regional settings as the toolkit reads them (LC_ALL, then LC_NUMERIC, then LANG).
void SystemSeparatorSource(char16_t* buffer, int size);

// Raised when no separator can be had: start-up cannot go on without one.
class InvalidArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The user's decimal separator as reported, normally one character; empty until queried.
extern QString DecimalSeparator;
// The UTF-16 code of the separator's first character as a signed 16-bit value, written as
// decimal digits ("44" for the comma, "46" for the full stop); empty until queried. The key
// filter of the latitude box compares typed character codes with it.
extern QString DecimalCode;

// Reads the separator once and sets DecimalSeparator and DecimalCode. Throws
// InvalidArgumentError when the answer is empty or begins with NUL.
void QueryDecimalSeparator(const SeparatorSource& source = SystemSeparatorSource);

// The part of text ahead of its first NUL; the empty text when text holds no NUL at all.
QString CutAtNull(QString text);

}  // namespace modTarvik
