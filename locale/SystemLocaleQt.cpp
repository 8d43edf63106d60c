// The narrow character set is UTF-8 here, and the toolkit reads the user's regional settings.

#include <algorithm>

#include <QLocale>
#include <QString>

#include "locale/SystemLocale.h"

namespace modTarvik {

void SystemSeparatorSource(char* buffer, int size) {
    const QByteArray separator = QLocale::system().decimalPoint().toUtf8();
    const auto count = std::min<qsizetype>(separator.size(), size - 1);
    std::copy_n(separator.constData(), count, buffer);
    buffer[count] = '\0';
}

std::u16string NarrowToText(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())).toStdU16String();
}

std::int16_t KeyCode(std::u16string_view text) { return static_cast<std::int16_t>(text.front()); }

}  // namespace modTarvik
