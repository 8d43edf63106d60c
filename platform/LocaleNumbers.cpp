#include "platform/LocaleNumbers.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include <QHash>
#include <QList>

#include "platform/TypeMismatchError.h"

namespace tarvik::platform {

namespace {

// Marks that only steer the direction of the text around them and show nothing themselves. All
// of them lie in the 16-bit range.
bool IsDirectionMark(QChar c) {
    const char16_t u = c.unicode();
    return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

QString WithoutDirectionMarks(QString text) {
    text.removeIf(IsDirectionMark);
    return text;
}

// The locale's digit zero as one code point; some scripts have digits beyond the 16-bit range.
char32_t LocaleZero(const QLocale& locale) { return locale.zeroDigit().toUcs4().value(0, U'0'); }

bool IsAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

constexpr char32_t kMinusSign = 0x2212;
// The full-width forms that East Asian input methods commit: digits, signs and the two marks.
constexpr char32_t kFullWidthZero = 0xFF10;
constexpr char16_t kFullWidthPlus = 0xFF0B;
constexpr char16_t kFullWidthComma = 0xFF0C;
constexpr char16_t kFullWidthMinus = 0xFF0D;
constexpr char16_t kFullWidthFullStop = 0xFF0E;

// The pieces that a number text of the locale is made of, each with the ASCII piece that stands
// for it in the C locale's syntax. Longer pieces come first, so that "×10^" is matched before a
// piece that begins the same way.
struct Piece {
    QList<uint> text;
    char ascii;
};

QList<Piece> Pieces(const QLocale& locale) {
    QList<Piece> pieces;
    auto add = [&pieces](const QString& text, char ascii) {
        const QString bare = WithoutDirectionMarks(text);
        if (!bare.isEmpty()) {
            pieces.append({bare.toUcs4(), ascii});
        }
    };
    const QString separator = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    add(locale.exponential(), 'e');
    add(separator, '.');
    if (separator == QStringLiteral(".")) add(QString(QChar(kFullWidthFullStop)), '.');
    if (separator == QStringLiteral(",")) add(QString(QChar(kFullWidthComma)), '.');
    if (!IsAscii(separator)) {
        // A Latin keyboard has no such separator; what it types for one stands for it.
        for (const QChar mark : {QChar(u'.'), QChar(u','), QChar(kFullWidthFullStop), QChar(kFullWidthComma)}) {
            if (group != QString(mark)) add(QString(mark), '.');
        }
    }
    add(locale.negativeSign(), '-');
    add(locale.positiveSign(), '+');
    add(QStringLiteral("E"), 'e');
    add(QStringLiteral("e"), 'e');
    add(QStringLiteral("-"), '-');
    add(QString(QChar(kMinusSign)), '-');
    add(QString(QChar(kFullWidthMinus)), '-');
    add(QStringLiteral("+"), '+');
    add(QString(QChar(kFullWidthPlus)), '+');
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece& x, const Piece& y) { return x.text.size() > y.text.size(); });
    return pieces;
}

// The text in the C locale's syntax, or nothing when it holds a character that no number of the
// locale holds (a group separator and a foreign decimal mark among them).
std::optional<QByteArray> InCLocaleSyntax(const QString& text, const QLocale& locale) {
    const QList<uint> units = WithoutDirectionMarks(text).trimmed().toUcs4();
    const QList<Piece> pieces = Pieces(locale);
    const auto digit = [zero = LocaleZero(locale)](char32_t c) -> int {
        for (const char32_t first : {U'0', zero, kFullWidthZero}) {
            if (c >= first && c <= first + 9) return static_cast<int>(c - first);
        }
        return -1;
    };
    QByteArray ascii;
    for (qsizetype i = 0; i < units.size();) {
        if (const int value = digit(units[i]); value >= 0) {
            ascii.append(static_cast<char>('0' + value));
            ++i;
            continue;
        }
        const Piece* match = nullptr;
        for (const Piece& piece : pieces) {
            if (std::equal(piece.text.begin(), piece.text.end(), units.begin() + i,
                           units.begin() + std::min(units.size(), i + piece.text.size()))) {
                match = &piece;
                break;
            }
        }
        if (match == nullptr) {
            return std::nullopt;
        }
        ascii.append(match->ascii);
        i += match->text.size();
    }
    return ascii;
}

// The window's test of what its faces draw, and its answers for each locale so far.
struct Faces {
    LocaleNumbers::DrawableTest drawable;
    QHash<QString, std::pair<bool, bool>> answers;  // locale name: its digits, its separator
};

Faces& WindowFaces() {
    static Faces faces;
    return faces;
}

}  // namespace

void LocaleNumbers::SetDrawableTest(DrawableTest test) {
    WindowFaces().drawable = std::move(test);
    WindowFaces().answers.clear();
}

char32_t LocaleNumbers::ZeroDigit() { return LocaleZero(QLocale()); }

LocaleNumbers::Shown LocaleNumbers::ShownSymbols(const QLocale& locale) {
    Faces& faces = WindowFaces();
    if (!faces.drawable) return {};
    // Asked once for each locale: the answer lays out text in the faces, fallbacks among them.
    auto found = faces.answers.constFind(locale.name());
    if (found == faces.answers.constEnd()) {
        bool digits = true;
        const char32_t zero = LocaleZero(locale);
        if (zero != U'0') {
            QString all;
            for (char32_t digit = zero; digit <= zero + 9; ++digit) all += QString::fromUcs4(&digit, 1);
            digits = faces.drawable(all);
        }
        const QString separator = locale.decimalPoint();
        const bool separatorShown = IsAscii(separator) || faces.drawable(separator);
        found = faces.answers.insert(locale.name(), {digits, separatorShown});
    }
    return {found->first, found->second};
}

QLocale LocaleNumbers::NumberLocale() {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

double LocaleNumbers::TextToDouble(const QString& text) {
    const std::optional<QByteArray> ascii = InCLocaleSyntax(text, NumberLocale());
    bool ok = false;
    double value = 0.0;
    if (ascii) {
        // The text holds no group separator by now: no piece of the locale stands for one.
        value = QLocale::c().toDouble(QLatin1StringView(*ascii), &ok);
    }
    // Only digits, signs, one decimal mark and an exponent come this far, so "inf" and "nan"
    // never do; the test for a finite value keeps an overflowing exponent out all the same.
    if (!ok || !std::isfinite(value)) {
        throw TypeMismatchError(text);
    }
    return value;
}

QString LocaleNumbers::DoubleToText(double value) {
    // 15 significant digits: every decimal of that length survives the round trip through a
    // double, so a shown value never pretends to more digits than it holds.
    return DigitsToText(DecimalDigits::OfDouble(value, 15));
}

QString LocaleNumbers::DigitsToText(const DecimalDigits& value) {
    // The layout of printf's %.15g (QLocale's 'g' with 15 digits), in the locale's characters: its
    // digits and decimal separator (or the ASCII ones where the faces cannot draw them), its signs
    // without direction marks, and "E" for the exponent.
    const QLocale locale = NumberLocale();
    const Shown shown = ShownSymbols(locale);
    const char32_t zero = shown.localeDigits ? LocaleZero(locale) : U'0';
    const QString separator = shown.localeSeparator ? locale.decimalPoint() : QStringLiteral(".");
    const QString minus = WithoutDirectionMarks(locale.negativeSign());
    const QString plus = WithoutDirectionMarks(locale.positiveSign());
    QString text;
    for (const char c : value.GForm(15)) {
        if (c >= '0' && c <= '9') {
            const char32_t digit = zero + static_cast<char32_t>(c - '0');
            text.append(QString::fromUcs4(&digit, 1));
        } else if (c == '.') {
            text.append(separator);
        } else if (c == '-') {
            text.append(minus.isEmpty() ? QStringLiteral("-") : minus);
        } else if (c == '+') {
            text.append(plus.isEmpty() ? QStringLiteral("+") : plus);
        } else {
            text.append(QLatin1Char('E'));
        }
    }
    return text;
}

QString LocaleNumbers::DesignedNumber(const QString& commaText) {
    const QLocale locale = NumberLocale();
    const Shown shown = ShownSymbols(locale);
    const char32_t zero = shown.localeDigits ? LocaleZero(locale) : U'0';
    QString text;
    for (const QChar c : commaText) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            const char32_t digit = zero + static_cast<char32_t>(c.unicode() - u'0');
            text.append(QString::fromUcs4(&digit, 1));
        } else if (c == QLatin1Char(',')) {
            text.append(shown.localeSeparator ? locale.decimalPoint() : QStringLiteral("."));
        } else {
            text.append(c);
        }
    }
    return text;
}

}  // namespace tarvik::platform
