#pragma once

#include <functional>

#include <QLocale>
#include <QString>

#include "core/DecimalDigits.h"

namespace tarvik::platform {

// Conversions between numbers and texts under the user's regional settings (the default
// QLocale, which is the system locale unless a test sets another).
//
// Every text written here reads back through TextToDouble under the same locale, whatever the
// locale: the window shows each number so that it can be copied into the latitude box again.
// The toolkit's own texts do not always do that, so both directions settle on one form:
//  - the locale's digits, decimal separator and sign characters, but no bidirectional marks:
//    ASCII digits and the full stop stand in for digits and a separator that the window's faces
//    cannot draw, rather than boxes;
//    the window is laid out left to right, and a mark such as U+061C in front of a minus sign
//    would turn the value label's text to the right;
//  - "E" for the exponent, whatever the locale writes ("×10^", "اس", "·10^"), so that an
//    exponent looks alike in every locale and a long result stays short;
//  - never a group separator.
class LocaleNumbers {
public:
    // Reads a number written with the locale's digits, ASCII digits or full-width digits, the
    // locale's decimal separator, an optional sign (the locale's, the hyphen-minus, U+2212 or the
    // full-width ones) and an optional exponent ("E", "e" or the locale's own symbol), with blanks
    // and bidirectional marks around. The full-width full stop or comma counts where it stands for
    // the separator; where the locale's separator is no ASCII character, the full stop and the
    // comma, which a Latin keyboard types, stand for it too. Throws TypeMismatchError for
    // anything else: a group separator, another decimal mark, a value that is not finite ("inf",
    // "nan", "1e400").
    static double TextToDouble(const QString& text);

    // A number rounded to 15 significant digits (the computation's result, each digit true),
    // trailing zeros dropped, in the form described above.
    static QString DigitsToText(const DecimalDigits& value);

    // A double's value to 15 significant digits (half away from zero), in the same form.
    static QString DoubleToText(double value);

    // A number designed as ASCII digits with a comma as decimal mark ("45,0"), shown with the
    // locale's digits and decimal separator instead: the same digits, whatever the locale.
    static QString DesignedNumber(const QString& commaText);

    // The locale's own zero digit, one code point; the other digits follow it.
    static char32_t ZeroDigit();

    // Whether a text can be drawn in the faces that show the numbers; the window tells, and
    // until it does every text counts as drawable.
    using DrawableTest = std::function<bool(const QString& text)>;
    static void SetDrawableTest(DrawableTest test);

private:
    // What the numbers of a locale are shown with: its own digits and separator, or the ASCII
    // ones that stand in where the faces cannot draw them.
    struct Shown {
        bool localeDigits = true;
        bool localeSeparator = true;
    };
    static Shown ShownSymbols(const QLocale& locale);
    static QLocale NumberLocale();
};

}  // namespace tarvik::platform
