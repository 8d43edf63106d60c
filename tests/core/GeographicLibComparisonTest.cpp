#include <cmath>
#include <optional>
#include <vector>

#include <GeographicLib/Constants.hpp>
#include <GeographicLib/Ellipsoid.hpp>
#include <GeographicLib/Math.hpp>
#include <GeographicLib/NormalGravity.hpp>
#include <gtest/gtest.h>

#include "core/Ellipsoids.h"
#include "core/ZoneCalculation.h"

// An independent check of the zone computation against GeographicLib, which evaluates the same
// quantities by other formulas: the zone area as the authalic sphere's zone,
// (area / 2) * sin(authalic latitude), and the geocentric latitude directly. GeographicLib's
// results lie within about 6e-16 of the exact values relatively, the equator included, and ours
// within half a unit of the last place (1.1e-16): both agree to 1e-15 of the value, with no
// absolute allowance, from the equator's tiny latitudes to the pole.

namespace {

std::vector<double> Latitudes() {
    std::vector<double> latitudes;
    for (double phi = -90.0; phi <= 90.0; phi += 0.25) latitudes.push_back(phi);
    for (double phi = 1e-12; phi < 1.0; phi *= 7.3) {
        latitudes.push_back(phi);
        latitudes.push_back(-phi);
    }
    return latitudes;
}

void Compare(const tarvik::ZoneCalculation& zone, const GeographicLib::Ellipsoid& reference, const char* name) {
    const double halfSurface = reference.Area() / 2.0;
    for (const double phi : Latitudes()) {
        const tarvik::ZoneResult result = zone.Calculate(phi, 0);
        const double expectedZ = halfSurface * GeographicLib::Math::sind(reference.AuthalicLatitude(phi));
        const double expectedPsi = reference.GeocentricLatitude(phi);
        EXPECT_NEAR(result.z, expectedZ, 1e-15 * std::fabs(expectedZ)) << name << " phi = " << phi;
        EXPECT_NEAR(result.psiDegrees, expectedPsi, 1e-15 * std::fabs(expectedPsi)) << name << " phi = " << phi;
    }
}

}  // namespace

TEST(GeographicLibComparison, ZoneAreaAndGeocentricLatitude) {
    Compare(tarvik::ZoneCalculation::Bessel(), GeographicLib::Ellipsoid(6377397.155, 0.003342773182), "bessel");
}

// The other named ellipsoids against the constants that GeographicLib keeps for them: a typo in
// a defining constant would move psi and z far beyond these tolerances. GRS80's standard defines
// the ellipsoid by its dynamical form factor J2 and publishes 1/f = 298.257222101, rounded from
// it (GeographicLib's J2ToFlattening gives an f 1.3e-15 away, 4e-13 of itself, which moves z by
// 3e-15 of itself); tarvik-zone takes the published value, as geodetic software does.
TEST(GeographicLibComparison, NamedEllipsoidsHaveTheirStandardsConstants) {
    struct Row {
        const char* name;
        double a;
        double f;
    };
    const Row rows[] = {
        {"grs80", GeographicLib::Constants::GRS80_a(), 1 / 298.257222101},
        {"wgs84", GeographicLib::Constants::WGS84_a(), GeographicLib::Constants::WGS84_f()},
    };
    const double j2Flattening = GeographicLib::NormalGravity::J2ToFlattening(
        GeographicLib::Constants::GRS80_a(), GeographicLib::Constants::GRS80_GM(),
        GeographicLib::Constants::GRS80_omega(), GeographicLib::Constants::GRS80_J2());
    EXPECT_NEAR(rows[0].f, j2Flattening, 1e-12 * j2Flattening);
    for (const Row& row : rows) {
        const std::optional<tarvik::EllipsoidDefinition> definition = tarvik::Ellipsoids::ByName(row.name);
        ASSERT_TRUE(definition) << row.name;
        Compare(tarvik::ZoneCalculation(*definition), GeographicLib::Ellipsoid(row.a, row.f), row.name);
    }
}
