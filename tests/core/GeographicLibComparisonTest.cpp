#include <cmath>

#include <GeographicLib/Ellipsoid.hpp>
#include <GeographicLib/Math.hpp>
#include <gtest/gtest.h>

#include "core/EllipsoidState.h"

// An independent check of the zone computation against GeographicLib, which evaluates the same
// quantities by other formulas: the zone area as the authalic sphere's zone,
// (area / 2) * sin(authalic latitude), and the geocentric latitude directly.
//
// Tolerances: away from the equator both agree to about 1e-13 relative. Near the equator the
// adopted steps take a logarithm of a number close to 1, which loses relative accuracy while the
// absolute error stays below about 0.3 m^2, so z is compared to 1e-12 relative plus 1 m^2.
// The geocentric latitudes differ by a few units of the last place of a degree value.
TEST(GeographicLibComparison, ZoneAreaAndGeocentricLatitude) {
    tarvik::EllipsoidState state;
    state.InitEllipsoidState();
    // The same defining constants as the state's, a and f.
    const GeographicLib::Ellipsoid reference(state.a, state.f);
    const double halfSurface = reference.Area() / 2.0;

    for (double phi = -90.0; phi <= 90.0; phi += 0.25) {
        state.phi = phi;
        const double z = state.CalculateZone();
        const double psiDegrees = state.Rad2Deg(state.psi);

        const double expectedZ =
            halfSurface * GeographicLib::Math::sind(reference.AuthalicLatitude(phi));
        const double expectedPsi = reference.GeocentricLatitude(phi);

        EXPECT_NEAR(z, expectedZ, 1e-12 * std::fabs(expectedZ) + 1.0) << "phi = " << phi;
        EXPECT_NEAR(psiDegrees, expectedPsi, 1e-12 * std::fabs(expectedPsi) + 1e-13) << "phi = " << phi;
    }
}
