#include <algorithm>
#include <cmath>
#include <string>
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

// The quantities derived from the zone area against GeographicLib's: the authalic latitude and its
// inverse (Ellipsoid::AuthalicLatitude, InverseAuthalicLatitude) and the band between two
// parallels as the authalic sphere's, (Area / 2) (sin xi2 - sin xi1), for bands wide enough that
// GeographicLib's own difference keeps its digits (it lies within about 1e-15 of the exact values,
// ours within half a unit).
TEST(GeographicLibComparison, AuthalicLatitudeAndBands) {
    for (const char* name : {"bessel", "grs80", "wgs84"}) {
        const tarvik::EllipsoidDefinition definition = *tarvik::Ellipsoids::ByName(name);
        const tarvik::ZoneCalculation zone(definition);
        const double a = std::stod(definition.semiMajorAxis);
        const std::string f = definition.flattening;
        const double flattening = f.rfind("1/", 0) == 0 ? 1 / std::stod(f.substr(2)) : std::stod(f);
        const GeographicLib::Ellipsoid reference(a, flattening);
        for (const double phi : Latitudes()) {
            const double xi = zone.AuthalicLatitude(phi, 0).value;
            EXPECT_NEAR(xi, reference.AuthalicLatitude(phi), 1e-15 * std::fabs(xi)) << name << " phi = " << phi;
            const double back = zone.InverseAuthalicLatitude(phi, 0).value;
            EXPECT_NEAR(back, reference.InverseAuthalicLatitude(phi), 1e-15 * std::fabs(back)) << name << " xi = " << phi;
        }
        const double halfSurface = reference.Area() / 2.0;
        EXPECT_NEAR(zone.BandArea(-90.0, 90.0, 0).value, reference.Area(), 1e-15 * reference.Area()) << name;
        for (double phi1 = -90.0; phi1 < 90.0; phi1 += 7.5) {
            for (const double width : {1.0, 7.5, 30.0}) {
                const double phi2 = std::min(90.0, phi1 + width);
                const double expected = halfSurface * (GeographicLib::Math::sind(reference.AuthalicLatitude(phi2)) -
                                                       GeographicLib::Math::sind(reference.AuthalicLatitude(phi1)));
                const double band = zone.BandArea(phi1, phi2, 0).value;
                // GeographicLib's difference loses what its two terms share: 1e-15 of the larger.
                const double allowance = 2e-15 * halfSurface;
                EXPECT_NEAR(band, expected, allowance) << name << " " << phi1 << " to " << phi2;
                // The latitude of the band's zone: phi back.
                const double z = zone.Calculate(phi2, 0).z;
                if (phi2 < 90.0) {
                    EXPECT_NEAR(zone.LatitudeOfZoneArea(z, 0).value, phi2, 1e-14 * std::fabs(phi2) + 1e-300) << name;
                }
            }
        }
    }
}
