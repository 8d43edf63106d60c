// Fuzzes the road of one calculation: arbitrary bytes as the text of the latitude box, under a
// comma and a full-stop locale and the locales whose numbers look most unlike them (the Swedish
// minus and exponent, Arabic-Indic and Persian digits with the Arabic separator and its marks,
// the Hebrew direction marks, the Chakma digits beyond 16 bits), through the text-to-number conversion, the zone computation and
// the number-to-text conversion. What must hold for every input:
//  - a text that is accepted gives a finite geocentric latitude within [-90, 90] degrees and a
//    zone area no larger than half the ellipsoid's surface, and both result texts read back;
//  - a text that is refused raises the type-mismatch error and leaves the state as it was;
//  - no floating-point error, since every accepted latitude is finite.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QLocale>
#include <QString>

#include "core/EllipsoidState.h"
#include "core/FloatingPointError.h"
#include "platform/LocaleNumbers.h"
#include "platform/TypeMismatchError.h"
#include "ui/LatitudeCalculation.h"

namespace {

using tarvik::EllipsoidState;
using tarvik::platform::LocaleNumbers;

// Half the surface of the Bessel ellipsoid, 2.549753571e14 m^2 to 10 digits, with the half unit
// of its last digit added.
constexpr double kHalfSurface = 2.5497535715e14;

[[noreturn]] void Violation(const char* what, const QString& text, const QLocale& locale) {
    std::fprintf(stderr, "violated: %s for \"%s\" under %s\n", what, text.toUtf8().constData(),
                 locale.name().toUtf8().constData());
    std::abort();
}

bool SameState(const EllipsoidState& a, const EllipsoidState& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const char* name : {"de_DE", "en_US", "sv_SE", "ar_EG", "he_IL", "fa_IR", "ccp_BD"}) {
        const QLocale locale(QString::fromLatin1(name));
        QLocale::setDefault(locale);

        EllipsoidState state;
        state.InitEllipsoidState();
        state.phi = 12.5;  // as left by an earlier calculation
        state.psi = 0.21;
        const EllipsoidState before = state;
        try {
            const auto texts = tarvik::ui::LatitudeCalculation::Run(state, text);
            const double psiDegrees = LocaleNumbers::TextToDouble(texts.psiDegrees);
            const double z = LocaleNumbers::TextToDouble(texts.z);
            if (!std::isfinite(state.phi)) Violation("an accepted latitude is not finite", text, locale);
            if (!(std::fabs(psiDegrees) <= 90.0)) Violation("psi outside [-90, 90] degrees", text, locale);
            if (!(std::fabs(z) <= kHalfSurface)) Violation("|z| above half the surface", text, locale);
            if (std::signbit(z) != std::signbit(state.psi)) Violation("z and psi differ in sign", text, locale);
        } catch (const tarvik::platform::TypeMismatchError& error) {
            if (error.text() != text) Violation("the error does not quote the text", text, locale);
            if (!SameState(state, before)) Violation("a refused text changed the state", text, locale);
        } catch (const tarvik::FloatingPointError& error) {
            Violation(error.what(), text, locale);
        }
    }
    QLocale::setDefault(QLocale::c());
    return 0;
}
