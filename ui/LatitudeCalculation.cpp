#include "ui/LatitudeCalculation.h"

#include "platform/LocaleNumbers.h"

namespace tarvik::ui {

using platform::LocaleNumbers;

LatitudeCalculation::Texts LatitudeCalculation::Run(EllipsoidState& state, const QString& latitudeText) {
    EllipsoidState calculation = state;
    calculation.phi = LocaleNumbers::TextToDouble(latitudeText);
    const double z = calculation.CalculateZone();
    Texts texts{LocaleNumbers::DoubleToText(calculation.Rad2Deg(calculation.psi)), LocaleNumbers::DoubleToText(z)};
    state = calculation;
    return texts;
}

}  // namespace tarvik::ui
