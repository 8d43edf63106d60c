#include "platform/LocaleNumbers.h"

#include <cmath>

#include "platform/TypeMismatchError.h"

namespace tarvik::platform {

QLocale LocaleNumbers::NumberLocale() {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

double LocaleNumbers::TextToDouble(const QString& text) {
    bool ok = false;
    const double value = NumberLocale().toDouble(text, &ok);
    // The locale also reads "inf" and "nan"; neither is a latitude.
    if (!ok || !std::isfinite(value)) {
        throw TypeMismatchError(text);
    }
    return value;
}

QString LocaleNumbers::DoubleToText(double value) {
    // 15 significant digits: every decimal of that length survives the round trip through a
    // double, so a shown value never pretends to more digits than it holds.
    return NumberLocale().toString(value, 'g', 15);
}

QString LocaleNumbers::DecimalPoint() { return NumberLocale().decimalPoint(); }

QString LocaleNumbers::WithUserDecimalPoint(const QString& commaText) {
    QString text = commaText;
    return text.replace(QLatin1Char(','), DecimalPoint());
}

}  // namespace tarvik::platform
