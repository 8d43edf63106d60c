#include "ui/LatitudeCalculation.h"

#include "platform/LocaleNumbers.h"

namespace tarvik::ui {

using platform::LocaleNumbers;

LatitudeCalculation::Texts LatitudeCalculation::Run(EllipsoidState& state, const QString& latitudeText) {
    EllipsoidState calculation = state;
    calculation.phi = LocaleNumbers::TextToDouble(latitudeText);
    // The texts of the exact values, rounded to the 15 digits that the window shows.
    const ZoneResult result = calculation.CalculateZone(15);
    Texts texts{LocaleNumbers::DigitsToText(result.psiText), LocaleNumbers::DigitsToText(result.zText)};
    state = calculation;
    return texts;
}

}  // namespace tarvik::ui
