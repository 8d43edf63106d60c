// The computation for JavaScript: a plain C interface that the WebAssembly module exports (smaller
// than a generated binding). One state of the ellipsoid lives here, as one lives with the window.
// Nothing but numbers and one text cross the boundary; no exception leaves it.

#include <exception>
#include <limits>
#include <string>

#include "core/EllipsoidState.h"
#include "core/FloatingPointError.h"
#include "core/ZoneCalculation.h"

namespace {

tarvik::EllipsoidState& State() {
    static tarvik::EllipsoidState state = [] {
        tarvik::EllipsoidState s;
        s.InitEllipsoidState();
        return s;
    }();
    return state;
}

double psiDegrees = 0.0;
double zone = 0.0;
std::string psiText;
std::string zoneText;
std::string reason;

}  // namespace

extern "C" {

// Computes the geocentric latitude (degrees) and the zone area (square metres) for a geographic
// latitude in degrees: 0, and the results in tarvik_psi() and tarvik_z(), each the double nearest
// the exact value, and their exact values rounded to `digits` significant digits (1 to 15; 0 for
// none) in tarvik_psi_text() and tarvik_z_text(), in the layout of printf's %g ("52.3145300315623",
// "1.23e-05"); or 1, and the reason in tarvik_error() (the window's, e.g. "floating-point invalid
// operation after the argument of the arc tangent").
int tarvik_zone(double phi, int digits) {
    try {
        tarvik::EllipsoidState& state = State();
        state.phi = phi;
        const tarvik::ZoneResult result = state.CalculateZone(digits < 0 || digits > 15 ? 0 : digits);
        psiDegrees = result.psiDegrees;
        zone = result.z;
        psiText = digits > 0 ? result.psiText.GForm(digits) : std::string();
        zoneText = digits > 0 ? result.zText.GForm(digits) : std::string();
        return 0;
    } catch (const std::exception& error) {
        reason = error.what();
        return 1;
    }
}

// psi (degrees) and z for count latitudes at once, into the arrays psi and z, each the double
// nearest the exact value; where a calculation fails (an infinite or NaN latitude), NaN in both.
// Returns how many failed. One crossing of the boundary for a whole table.
int tarvik_zone_many(const double* phi, double* psi, double* z, int count) {
    const tarvik::ZoneCalculation& bessel = tarvik::ZoneCalculation::Bessel();
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        try {
            const tarvik::ZoneResult result = bessel.Calculate(phi[i], 0);
            psi[i] = result.psiDegrees;
            z[i] = result.z;
        } catch (const std::exception&) {
            psi[i] = z[i] = std::numeric_limits<double>::quiet_NaN();
            ++failed;
        }
    }
    return failed;
}

double tarvik_psi() { return psiDegrees; }
double tarvik_z() { return zone; }
const char* tarvik_psi_text() { return psiText.c_str(); }
const char* tarvik_z_text() { return zoneText.c_str(); }
const char* tarvik_error() { return reason.c_str(); }

// The ellipsoid's constants: 0 a, 1 f, 2 b, 3 e (0 for any other number).
double tarvik_constant(int which) {
    const tarvik::EllipsoidState& state = State();
    switch (which) {
        case 0: return state.a;
        case 1: return state.f;
        case 2: return state.b;
        case 3: return state.e;
        default: return 0.0;
    }
}

}  // extern "C"
