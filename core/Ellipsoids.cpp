#include "core/Ellipsoids.h"

#include <array>
#include <cmath>

#include "core/FloatingPointError.h"

namespace tarvik {

namespace {

// The defining constants as their standards publish them: a in metres, f as 1 / (1 / f).
struct Named {
    std::string_view name;
    double a;
    double f;
};

constexpr std::array<Named, 2> kNamed = {{
    {"grs80", 6378137.0, 1.0 / 298.257222101},
    {"wgs84", 6378137.0, 1.0 / 298.257223563},
}};

constexpr std::string_view kAdopted = "bessel";

}  // namespace

std::vector<std::string_view> Ellipsoids::Names() {
    std::vector<std::string_view> names{kAdopted};
    for (const Named& named : kNamed) names.push_back(named.name);
    return names;
}

std::optional<EllipsoidState> Ellipsoids::ByName(std::string_view name) {
    if (name == kAdopted) {
        EllipsoidState state;
        state.InitEllipsoidState();
        return state;
    }
    for (const Named& named : kNamed) {
        if (name == named.name) return FromAxisAndFlattening(named.a, named.f);
    }
    return std::nullopt;
}

EllipsoidState Ellipsoids::FromAxisAndFlattening(double a, double f) {
    EllipsoidState state;
    state.InitEllipsoidState();  // pi as the adopted state computes it
    FloatingPointError::ClearFlags();
    state.a = a;
    state.f = f;
    state.b = FloatingPointError::Check(a * (1.0 - f), "the semi-minor axis");
    state.e = FloatingPointError::Check(std::sqrt(f * (2.0 - f)), "the eccentricity");
    return state;
}

}  // namespace tarvik
