#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include <QLocale>
#include <gtest/gtest.h>

#include "cli/NumberText.h"
#include "platform/LocaleNumbers.h"

// With --digits 15, tarvik-zone writes what the window shows, in the C locale: the window's own
// conversion (the toolkit's number formatting) and the program's (the standard library's) agree
// on the texts of the published latitudes' results and of numbers of every size and sign.
TEST(WindowTexts, FifteenDigitsAreTheWindowsTextsInTheCLocale) {
    QLocale::setDefault(QLocale::c());
    const tarvik::cli::NumberText window(15, ".");
    std::mt19937_64 random(20261213);
    for (int i = 0; i < 20000; ++i) {
        double value = 0.0;
        if (i < 10000) {
            // Any double, NaN and infinity aside.
            const std::uint64_t bits = random();
            std::memcpy(&value, &bits, sizeof value);
            if (!std::isfinite(value)) continue;
        } else {
            // Values of the sizes that latitudes and zone areas take.
            value = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 120) - 100);
            if (random() % 2) value = -value;
        }
        std::string text;
        window.Append(value, text);
        EXPECT_EQ(text, tarvik::platform::LocaleNumbers::DoubleToText(value).toStdString()) << value;
    }
    for (const double special : {0.0, -0.0, 90.0, 1e22, 1e-5, 254975357060718.8, -6.96987716883655e-15}) {
        std::string text;
        window.Append(special, text);
        EXPECT_EQ(text, tarvik::platform::LocaleNumbers::DoubleToText(special).toStdString()) << special;
    }
}
