#pragma once

#include <QLocale>
#include <QString>

namespace tarvik::platform {

// Conversions between numbers and texts under the user's regional settings (the default
// QLocale, which is the system locale unless a test sets another).
class LocaleNumbers {
public:
    // Reads what the locale itself reads: its decimal separator, its group separators, a sign, an
    // exponent, blanks around. Throws TypeMismatchError for anything else and for a value that is
    // not finite ("inf", "nan", "1e400").
    static double TextToDouble(const QString& text);

    // Up to 15 significant digits, trailing zeros dropped, the locale's separator and signs, and
    // no group separators, so that a shown number pasted back into the latitude box reads the same.
    static QString DoubleToText(double value);

    // The locale's decimal separator.
    static QString DecimalPoint();

    // A number text written with a comma as decimal mark, shown with the user's decimal separator
    // instead: the same digits, whatever the locale.
    static QString WithUserDecimalPoint(const QString& commaText);

private:
    static QLocale NumberLocale();
};

}  // namespace tarvik::platform
