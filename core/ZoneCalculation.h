#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/DecimalDigits.h"

namespace tarvik {

// An ellipsoid as its standard defines it: the semi-major axis a in metres and the flattening f,
// as exact decimals ("6377397.155"), f also as one over a decimal ("1/298.257222101").
struct EllipsoidDefinition {
    std::string semiMajorAxis;
    std::string flattening;
};

// The results for one latitude: each double is the one nearest the exact value, each text the
// exact value rounded to the digits asked for.
struct ZoneResult {
    double psi = 0.0;         // geocentric latitude, radians
    double psiDegrees = 0.0;  // geocentric latitude, degrees
    double z = 0.0;           // area of the zone between the equator and the parallel, square metres
    DecimalDigits psiText;    // psi in degrees
    DecimalDigits zText;
};

// One derived quantity: the double nearest its exact value, and the text of that value rounded to
// the digits asked for (half away from zero; the default "0" where none were asked for).
struct ZoneValue {
    double value = 0.0;
    DecimalDigits text;
};

// The geocentric latitude psi and the zone area z of one ellipsoid, as the exact values of
//   tan psi = (1 - e^2) tan phi,
//   z = pi b^2 (sin phi / (1 - e^2 sin^2 phi) + atanh(e sin phi) / e),
// with the exact constants of the definition (b = a (1 - f), e^2 = 2f - f^2) and the exact pi, at
// the latitude phi as the double that was read, its radians phi pi/180 taken exactly, rounded to
// the nearest double and, for the texts, to the significant digits asked for (half away from
// zero). Beyond the poles (|phi| > 90) the latitude is the angle x = (pi/180) phi of the adopted
// steps, in double precision with pi's double, and the exact values are taken at that x (as the
// tangent repeats every 180 degrees, at the latitude x - k pi within the poles).
//
// The evaluation is Ziv's: a quick one in double-double arithmetic with a derived error bound
// (degrees are reduced before they become radians, and psi is phi minus the small angle between
// them, so that nothing cancels near the equator or the poles), a test whether the bound decides
// every double and every text asked for, and an exact one with 512-bit numbers for the latitudes
// where it does not, or where the quick one does not apply (latitudes below 2^-400 degrees, texts
// whose decimal exponent a power of ten in double precision cannot reach, ellipsoids far from the
// Earth's). The quick one has two stages: a first with sines from a table at quarter degrees and
// looser bounds, within the poles for ellipsoids with e^2 <= 2^-7 (core/ZoneQuick.h), and a closer
// one behind it. psi and z are odd in phi, bit for bit: the evaluation works on |phi|.
class ZoneCalculation {
public:
    // Throws std::invalid_argument where a text is no decimal, a is not above 0 or f not between
    // 0 and 1.
    explicit ZoneCalculation(const EllipsoidDefinition& definition);
    ~ZoneCalculation();
    ZoneCalculation(const ZoneCalculation&);
    ZoneCalculation& operator=(const ZoneCalculation&);

    // The Bessel 1841 ellipsoid: a = 6377397.155 m, f = 0.003342773182.
    static const ZoneCalculation& Bessel();
    static EllipsoidDefinition BesselDefinition();

    // psi and z for a latitude phi in degrees, with texts of `digits` significant digits (1 to 15;
    // 0 for none). Throws FloatingPointError as the adopted steps fail: for an infinite phi (an
    // invalid operation, after the argument of the arc tangent), for NaN (an invalid operation,
    // after the product of the degree-to-radian conversion), and for a z beyond the largest double
    // (an overflow, after the final product).
    ZoneResult Calculate(double phi, int digits) const;

    // The quantities derived from the zone area z(phi), each the double nearest the exact value of
    // its definition at the doubles given (latitudes and longitudes in degrees, -90 to 90), with a
    // text of `digits` significant digits (1 to 15; 0 for none). Each throws std::invalid_argument,
    // naming the value, for an argument out of its range (NaN included).
    //
    // The area between the parallels phi1 and phi2, z(phi2) - z(phi1), square metres: negative
    // where phi2 < phi1, 0 where they are equal.
    ZoneValue BandArea(double phi1, double phi2, int digits) const;
    // The area of the cell phi1..phi2 x lambda1..lambda2: the band's area times
    // (lambda2 - lambda1)/360, the difference of the longitudes taken exactly; it must lie in
    // (0, 360].
    ZoneValue CellArea(double phi1, double phi2, double lambda1, double lambda2, int digits) const;
    // The authalic latitude xi of phi, degrees: the latitude of the sphere of the ellipsoid's
    // surface at which the sphere's zone is the same share of its half, sin xi = z(phi) / z(90).
    ZoneValue AuthalicLatitude(double phi, int digits) const;
    // Its inverse: the latitude phi, degrees, whose authalic latitude is xi (-90 to 90).
    ZoneValue InverseAuthalicLatitude(double xi, int digits) const;
    // The latitude phi, degrees, whose zone area z(phi) is z; |z| must not exceed z(90).
    ZoneValue LatitudeOfZoneArea(double z, int digits) const;

    // How many calculations took the exact evaluation since the program started (for the
    // benchmarks).
    static std::uint64_t ExactPathCount();

    struct Constants;

private:
    std::unique_ptr<Constants> constants_;
};

}  // namespace tarvik
