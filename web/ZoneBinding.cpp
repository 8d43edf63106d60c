// The computation for JavaScript: a plain C interface that the WebAssembly module exports (smaller
// than a generated binding). One state of the ellipsoid lives here, as one lives with the window.
// Nothing but numbers and one text cross the boundary; no exception leaves it.

#include <exception>
#include <limits>
#include <stdexcept>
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
double derived = 0.0;
std::string derivedText;

// Runs one derived quantity's calculation into derived and derivedText: 0; or 2 for an argument
// out of its range (std::invalid_argument, whose text names the value), 1 for any other failure,
// each with the reason in tarvik_error().
template <typename Calculation>
int Derived(int digits, Calculation calculate) {
    try {
        const tarvik::ZoneValue result = calculate(digits < 0 || digits > 15 ? 0 : digits);
        derived = result.value;
        derivedText = digits > 0 ? result.text.GForm(digits) : std::string();
        return 0;
    } catch (const std::invalid_argument& error) {
        reason = error.what();
        return 2;
    } catch (const std::exception& error) {
        reason = error.what();
        return 1;
    }
}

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

// The quantities derived from the zone area, of the Bessel 1841 ellipsoid (latitudes and longitudes
// in degrees, areas in square metres): each returns 0, the double nearest the exact value in
// tarvik_value() and its text of `digits` significant digits (1 to 15; 0 for none) in
// tarvik_value_text(), in the layout of tarvik_zone's texts; or 2 where an argument lies out of
// its range (NaN included) and 1 where the calculation fails otherwise, the reason in
// tarvik_error() ("the latitude 91 is beyond the poles (-90 to 90)").
int tarvik_band_area(double phi1, double phi2, int digits) {
    return Derived(digits, [&](int d) { return tarvik::ZoneCalculation::Bessel().BandArea(phi1, phi2, d); });
}
int tarvik_cell_area(double phi1, double phi2, double lambda1, double lambda2, int digits) {
    return Derived(digits, [&](int d) { return tarvik::ZoneCalculation::Bessel().CellArea(phi1, phi2, lambda1, lambda2, d); });
}
int tarvik_authalic_latitude(double phi, int digits) {
    return Derived(digits, [&](int d) { return tarvik::ZoneCalculation::Bessel().AuthalicLatitude(phi, d); });
}
int tarvik_inverse_authalic_latitude(double xi, int digits) {
    return Derived(digits, [&](int d) { return tarvik::ZoneCalculation::Bessel().InverseAuthalicLatitude(xi, d); });
}
int tarvik_latitude_of_zone_area(double z, int digits) {
    return Derived(digits, [&](int d) { return tarvik::ZoneCalculation::Bessel().LatitudeOfZoneArea(z, d); });
}

// The areas between adjacent parallels of a table, count latitudes phi giving count - 1 areas:
// area[i] from phi[i] to phi[i + 1], each the double nearest the exact value, NaN where a latitude
// fails (beyond the poles, NaN). With cell nonzero, the cells from lambda1 to lambda2 (a grid's
// row areas), the band's otherwise. Returns how many failed, or -1, the reason in tarvik_error(),
// where lambda1 and lambda2 make no cell: then nothing is written.
int tarvik_band_areas(const double* phi, double* area, int count, int cell, double lambda1, double lambda2) {
    const tarvik::ZoneCalculation& bessel = tarvik::ZoneCalculation::Bessel();
    if (cell != 0) {
        // The longitudes alone, checked once for the whole table on a band of two valid latitudes
        // (not an empty one, which may be answered before the longitudes are looked at).
        if (Derived(0, [&](int d) { return bessel.CellArea(0.0, 1.0, lambda1, lambda2, d); }) != 0) return -1;
    }
    int failed = 0;
    for (int i = 0; i + 1 < count; ++i) {
        try {
            area[i] = cell != 0 ? bessel.CellArea(phi[i], phi[i + 1], lambda1, lambda2, 0).value
                                : bessel.BandArea(phi[i], phi[i + 1], 0).value;
        } catch (const std::exception&) {
            area[i] = std::numeric_limits<double>::quiet_NaN();
            ++failed;
        }
    }
    return failed;
}

double tarvik_value() { return derived; }
const char* tarvik_value_text() { return derivedText.c_str(); }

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
