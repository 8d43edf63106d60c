#include <cmath>
#include <optional>

#include <GeographicLib/Constants.hpp>
#include <GeographicLib/Ellipsoid.hpp>
#include <GeographicLib/Math.hpp>
#include <GeographicLib/NormalGravity.hpp>
#include <gtest/gtest.h>

#include "core/EllipsoidState.h"
#include "core/Ellipsoids.h"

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

// The other named ellipsoids against GeographicLib's own constants for them: a typo in a
// defining constant would move psi and z far beyond these tolerances (those of the test above).
// GRS80 is defined by its dynamical form factor J2, from which GeographicLib derives f; the
// published 1/f = 298.257222101 is that value rounded, 1e-15 away.
TEST(GeographicLibComparison, NamedEllipsoidsHaveTheirStandardsConstants) {
    struct Row {
        const char* name;
        double a;
        double f;
    };
    const Row rows[] = {
        {"grs80", GeographicLib::Constants::GRS80_a(),
         GeographicLib::NormalGravity::J2ToFlattening(GeographicLib::Constants::GRS80_a(),
                                                      GeographicLib::Constants::GRS80_GM(),
                                                      GeographicLib::Constants::GRS80_omega(),
                                                      GeographicLib::Constants::GRS80_J2())},
        {"wgs84", GeographicLib::Constants::WGS84_a(), GeographicLib::Constants::WGS84_f()},
    };
    for (const Row& row : rows) {
        std::optional<tarvik::EllipsoidState> state = tarvik::Ellipsoids::ByName(row.name);
        ASSERT_TRUE(state) << row.name;
        const GeographicLib::Ellipsoid reference(row.a, row.f);
        EXPECT_EQ(state->a, row.a) << row.name;
        EXPECT_NEAR(state->f, row.f, 1e-14) << row.name;
        EXPECT_NEAR(state->b, reference.PolarRadius(), 1e-6) << row.name;
        for (const double phi : {-33.87, 45.0, 89.5}) {
            state->phi = phi;
            const double z = state->CalculateZone();
            const double expectedZ = reference.Area() / 2.0 * GeographicLib::Math::sind(reference.AuthalicLatitude(phi));
            EXPECT_NEAR(z, expectedZ, 1e-12 * std::fabs(expectedZ) + 1.0) << row.name << " phi = " << phi;
            EXPECT_NEAR(state->Rad2Deg(state->psi), reference.GeocentricLatitude(phi), 1e-12 * std::fabs(phi) + 1e-13)
                << row.name << " phi = " << phi;
        }
    }
}
