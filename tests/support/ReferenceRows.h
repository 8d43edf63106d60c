#pragma once

#include <algorithm>
#include <iterator>
#include <stdexcept>

// The published reference rows of the zone computation, each value rounded to 10 significant
// digits: the geographic latitude, the geocentric latitude in radians and in degrees, and the
// area of the zone between the equator and that parallel.
//
// One value differs from its first publication: z at 180 degrees, the exact value at the adopted
// angle x = pi's double (its latitude x - pi = -1.2246e-16 radians), which MPFR confirms. The
// evaluation that the rows were first computed with lost the logarithm's term near the equator to
// cancellation and gave half of it, -0.01554315909.
struct ReferenceRow {
    double phi;         // degrees
    double psi;         // radians
    double psiDegrees;  // degrees
    double z;           // square metres
};

inline constexpr ReferenceRow kReferenceRows[] = {
    {0, 0, 0, 0},
    {30, 0.5207038653, 29.83413386, 1.270609228e14},
    {45, 0.7820498157, 44.80815381, 1.798918484e14},
    {60, 1.044292931, 59.83357755, 2.205680051e14},
    {90, 1.570796327, 90, 2.549753571e14},
    {-45, -0.7820498157, -44.80815381, -1.798918484e14},
    {100, -1.395114581, -79.93417742, -2.510677673e14},
    {135, -0.7820498157, -44.80815381, -1.798918484e14},
    {180, -1.216473051e-16, -6.969877169e-15, -0.03108631818},
    {270, 1.570796327, 90, 2.549753571e14},
};

// The row of the given latitude.
inline const ReferenceRow& ReferenceFor(double phi) {
    const auto* row = std::find_if(std::begin(kReferenceRows), std::end(kReferenceRows),
                                   [phi](const ReferenceRow& candidate) { return candidate.phi == phi; });
    if (row == std::end(kReferenceRows)) throw std::out_of_range("no published row for this latitude");
    return *row;
}
