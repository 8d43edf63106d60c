#include "core/Ellipsoids.h"

#include <array>

namespace tarvik {

namespace {

// The defining constants as their standards publish them: a in metres, f as 1 / (1 / f).
struct Named {
    std::string_view name;
    std::string_view a;
    std::string_view f;
};

constexpr std::array<Named, 2> kNamed = {{
    {"grs80", "6378137", "1/298.257222101"},
    {"wgs84", "6378137", "1/298.257223563"},
}};

constexpr std::string_view kAdopted = "bessel";

}  // namespace

std::vector<std::string_view> Ellipsoids::Names() {
    std::vector<std::string_view> names{kAdopted};
    for (const Named& named : kNamed) names.push_back(named.name);
    return names;
}

std::optional<EllipsoidDefinition> Ellipsoids::ByName(std::string_view name) {
    if (name == kAdopted) return ZoneCalculation::BesselDefinition();
    for (const Named& named : kNamed) {
        if (name == named.name) return EllipsoidDefinition{std::string(named.a), std::string(named.f)};
    }
    return std::nullopt;
}

}  // namespace tarvik
