#pragma once

#include <QLocale>
#include <QString>

// The symbols with which a locale writes and reads numbers. Locales alike in them show and read a
// number alike, so that a sweep over every locale can try one of each kind.
inline QString NumberSymbols(const QLocale& locale) {
    return locale.decimalPoint() + locale.groupSeparator() + locale.negativeSign() + locale.positiveSign() +
           locale.exponential() + locale.zeroDigit();
}
