#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/EllipsoidState.h"

namespace tarvik {

// Ellipsoids besides the adopted Bessel 1841 state, for the command-line program: the common
// named ones, and any other given by its semi-major axis and flattening.
class Ellipsoids {
public:
    // The state of the named ellipsoid, "bessel", "grs80" or "wgs84"; nothing for another name.
    // "bessel" gives exactly what InitEllipsoidState gives, its adopted b and e included.
    static std::optional<EllipsoidState> ByName(std::string_view name);

    // The names that ByName knows, the adopted "bessel" first.
    static std::vector<std::string_view> Names();

    // The state of the ellipsoid with semi-major axis a (metres) and flattening f, which the
    // caller has checked (a > 0 and finite, 0 < f < 1): b = a (1 - f) and e = sqrt(f (2 - f)),
    // the form that does not lose digits to cancellation as sqrt(1 - (1 - f)^2) does.
    static EllipsoidState FromAxisAndFlattening(double a, double f);
};

}  // namespace tarvik
