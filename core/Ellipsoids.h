#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/ZoneCalculation.h"

namespace tarvik {

// Ellipsoids besides the adopted Bessel 1841, for the command-line program: the common named
// ones, as their standards define them.
class Ellipsoids {
public:
    // The definition of the named ellipsoid, "bessel", "grs80" or "wgs84"; nothing for another
    // name. "bessel" is ZoneCalculation::BesselDefinition().
    static std::optional<EllipsoidDefinition> ByName(std::string_view name);

    // The names that ByName knows, the adopted "bessel" first.
    static std::vector<std::string_view> Names();
};

}  // namespace tarvik
