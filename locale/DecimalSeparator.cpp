#include "locale/DecimalSeparator.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include <QLocale>

namespace modTarvik {

QString DecimalSeparator;
QString DecimalCode;

namespace {

// The query works on a fixed buffer of 100 units and offers the source one unit less, so the
// last unit always stays NUL and the answer is always terminated.
constexpr int kBufferLength = 100;
constexpr int kOfferedLength = kBufferLength - 1;

}  // namespace

void SystemSeparatorSource(char16_t* buffer, int size) {
    const QString separator = QLocale::system().decimalPoint();
    const auto count = std::min<qsizetype>(separator.size(), size - 1);
    std::copy_n(separator.utf16(), count, buffer);
    buffer[count] = u'\0';
}

void QueryDecimalSeparator(const SeparatorSource& source) {
    std::array<char16_t, kBufferLength> buffer{};
    source(buffer.data(), kOfferedLength);
    const QString answer = QString::fromUtf16(buffer.data(), kBufferLength);

    DecimalSeparator = CutAtNull(answer);
    if (DecimalSeparator.isEmpty()) {
        throw InvalidArgumentError("the user's decimal separator could not be read from the regional settings");
    }
    const auto code = static_cast<std::int16_t>(DecimalSeparator.at(0).unicode());
    DecimalCode = QString::number(code);
}

QString CutAtNull(QString text) {
    const qsizetype position = text.indexOf(QChar(u'\0'));
    return position < 0 ? QString() : text.left(position);
}

}  // namespace modTarvik
