#pragma once

#include <QString>

#include "core/EllipsoidState.h"

namespace tarvik::ui {

// The road of one calculation, from the text of the latitude box to the texts of the results,
// without the window: the text becomes a number under the user's regional settings, the zone is
// computed, and both results become texts the same way.
class LatitudeCalculation {
public:
    struct Texts {
        QString psiDegrees;  // geocentric latitude in degrees
        QString z;           // zone area in square metres
    };

    // Calculates for latitudeText and, only when all results are there, stores its phi and psi in
    // state. Throws platform::TypeMismatchError for a text that is no finite number and
    // FloatingPointError for a failed step; state is then unchanged.
    static Texts Run(EllipsoidState& state, const QString& latitudeText);
};

}  // namespace tarvik::ui
