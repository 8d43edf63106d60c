#pragma once

#include "core/ZoneCalculation.h"

namespace tarvik {

// The Bessel 1841 reference ellipsoid together with the working values of the latest calculation.
// One instance lives with the main window; every member is an IEEE-754 double.
struct EllipsoidState {
    double a = 0.0;    // semi-major axis, metres (stored, read by no computation)
    double b = 0.0;    // semi-minor axis, metres
    double f = 0.0;    // flattening, no unit (stored, read by no computation)
    double e = 0.0;    // numeric (first) eccentricity, no unit
    double phi = 0.0;  // geographic latitude of the latest calculation, degrees, as entered
    double psi = 0.0;  // geocentric latitude of the latest calculation, radians
    double pi = 0.0;   // the circle constant, computed when the state is initialised

    // Fills a, b, f, e and pi with the Bessel 1841 values; phi and psi are left alone.
    void InitEllipsoidState();

    // Angle conversions with pi of this state: the quotient is formed first, then multiplied by x.
    // Each throws FloatingPointError when its product raises a tested flag.
    double Deg2Rad(double x) const;
    double Rad2Deg(double x) const;

    // From phi (degrees) computes and stores psi (radians) and returns the area of the zone
    // between the equator and the parallel at phi, in square metres, signed like psi: each the
    // double nearest the exact value for the Bessel 1841 ellipsoid (ZoneCalculation), which takes
    // the exact constants and pi, not the doubles b, e and pi of this state.
    // Throws FloatingPointError, naming the step, where the adopted steps fail (an infinite or
    // NaN phi); phi and psi are then left as they were.
    double CalculateZone();

    // The same, with psi in degrees and the texts of psi (degrees) and z to `digits` significant
    // digits (1 to 15), each the exact value rounded.
    ZoneResult CalculateZone(int digits);
};

}  // namespace tarvik
