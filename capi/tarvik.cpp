// The C interface: each call in the default floating-point environment, each failure a status.

#include "tarvik.h"

#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#if defined(__x86_64__) || defined(__SSE2__)
#include <immintrin.h>
#define TARVIK_SSE_CONTROL 1
#endif

#include "core/DecimalDigits.h"
#include "core/Ellipsoids.h"
#include "core/FloatingPointError.h"
#include "core/ZoneCalculation.h"

// The computation is only right when every written operation is rounded on its own (see the
// project's CMakeLists.txt); a build that allowed fast-math regrouping would give other bits.
#ifdef __FAST_MATH__
#error "libtarvik must be built without -ffast-math"
#endif

// The header's version is the project's (CMakeLists.txt), which the library's file name carries.
static_assert(std::string_view(TARVIK_VERSION_STRING) == TARVIK_PROJECT_VERSION,
              "tarvik.h's TARVIK_VERSION_* must follow the project's version");

struct tarvik_ellipsoid {
    tarvik::ZoneCalculation zone;
};

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Up to this many digits a text is the exact value rounded, which the computation gives; beyond,
// the text of the nearest double, as tarvik-zone writes them.
constexpr int kExactDigits = 15;

// The caller's floating-point environment, kept for the length of a call: the computation needs
// rounding to nearest and raises and tests exception flags of its own. feholdexcept saves the
// environment, clears the flags and masks every trap (a caller's trap on "inexact" would
// otherwise stop the first rounding); then rounding is set to nearest; the destructor puts the
// caller's environment back, flags included, so that the call neither raises nor clears any.
// On x86 the whole default environment (fesetenv(FE_DFL_ENV)) is not loaded: the x87 unit's
// precision control, which it would set besides, serves only an estimate that is made sure of
// afterwards (the decimal exponent of a 512-bit number, through std::log2), and loading it took
// half as long again as the computation's own call.
//
// The SSE unit's control and status register (its rounding mode, flags, trap masks, and the
// flush-to-zero and denormals-are-zero bits) is saved, set and given back on its own as well:
// mingw-w64's fenv functions leave it out of the saved environment, so that a caller's rounding
// mode would reach the computation and its flags the caller. Where fesetenv does set it (glibc),
// the second setting is the same value.
class DefaultEnvironment {
public:
    DefaultEnvironment() noexcept {
#ifdef TARVIK_SSE_CONTROL
        callerSse_ = _mm_getcsr();  // before feholdexcept clears its flags
#endif
        std::feholdexcept(&caller_);
#ifdef TARVIK_SSE_CONTROL
        std::fesetround(FE_TONEAREST);
        _mm_setcsr(kDefaultSse);
#else
        // Elsewhere the default environment also clears a flush-to-zero mode of the caller's.
        std::fesetenv(FE_DFL_ENV);
#endif
    }
    ~DefaultEnvironment() {
        std::fesetenv(&caller_);
#ifdef TARVIK_SSE_CONTROL
        _mm_setcsr(callerSse_);
#endif
    }
    DefaultEnvironment(const DefaultEnvironment&) = delete;
    DefaultEnvironment& operator=(const DefaultEnvironment&) = delete;

private:
    std::fenv_t caller_;
#ifdef TARVIK_SSE_CONTROL
    // Rounding to nearest, every exception masked, no flag set, denormals kept: the processor's
    // state at reset.
    static constexpr unsigned kDefaultSse = 0x1f80;
    unsigned callerSse_;
#endif
};

// The finite double that the whole of text denotes in C's syntax, as tarvik-zone reads a and f.
std::optional<double> ReadFinite(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// tarvik-zone's own test of the definitions, before the exact one of the computation: a above 0
// and finite as a double, f between 0 and 1 or 1/N with N above 1.
bool IsDefinition(std::string_view a, std::string_view f) {
    const std::optional<double> axis = ReadFinite(a);
    if (!axis || !(*axis > 0.0)) return false;
    if (f.substr(0, 2) == "1/") {
        const std::optional<double> inverse = ReadFinite(f.substr(2));
        return inverse && *inverse > 1.0;
    }
    const std::optional<double> value = ReadFinite(f);
    return value && *value > 0.0 && *value < 1.0;
}

// The status of a latitude that the computation cannot take.
tarvik_status LatitudeStatus(double phi, bool checked) {
    if (std::isnan(phi)) return TARVIK_ERROR_NOT_A_NUMBER;
    if (std::isinf(phi)) return TARVIK_ERROR_INFINITE;
    if (checked && !(std::fabs(phi) <= 90.0)) return TARVIK_ERROR_BEYOND_POLES;
    return TARVIK_OK;
}

tarvik_status StatusOf(const tarvik::FloatingPointError& error) {
    return (error.flags() & tarvik::FloatingPointError::kOverflow) ? TARVIK_ERROR_OVERFLOW : TARVIK_ERROR_INTERNAL;
}

// The text in tarvik-zone's form: "E" before the exponent.
std::string Text(const tarvik::DecimalDigits& value, int digits) {
    std::string text = value.GForm(digits);
    const std::size_t exponent = text.find('e');
    if (exponent != std::string::npos) text[exponent] = 'E';
    return text;
}

bool Fits(const std::string& text, std::size_t size) { return text.size() < size; }

void Clear(char* text, std::size_t size) {
    if (text != nullptr && size > 0) text[0] = '\0';
}

void Put(const std::string& text, char* buffer) { std::memcpy(buffer, text.c_str(), text.size() + 1); }

// Runs body in the default floating-point environment and turns every exception into a status.
// The derived quantities' own refusals (a cell that is none, an area beyond the pole's) come as
// std::invalid_argument, which becomes `refused`; every other argument was checked before.
template <typename Body>
tarvik_status Guarded(Body&& body, tarvik_status refused = TARVIK_ERROR_INTERNAL) noexcept {
    DefaultEnvironment environment;
    try {
        return body();
    } catch (const std::invalid_argument&) {
        return refused;
    } catch (const tarvik::FloatingPointError& error) {
        return StatusOf(error);
    } catch (const std::bad_alloc&) {
        return TARVIK_ERROR_NO_MEMORY;
    } catch (...) {
        return TARVIK_ERROR_INTERNAL;
    }
}

tarvik_status Zone(const tarvik_ellipsoid* ellipsoid, double phi, double* psi, double* z, bool checked) noexcept {
    if (psi != nullptr) *psi = kNaN;
    if (z != nullptr) *z = kNaN;
    if (ellipsoid == nullptr || psi == nullptr || z == nullptr) return TARVIK_ERROR_NULL_POINTER;
    if (const tarvik_status status = LatitudeStatus(phi, checked); status != TARVIK_OK) return status;
    return Guarded([&] {
        const tarvik::ZoneResult result = ellipsoid->zone.Calculate(phi, 0);
        *psi = result.psiDegrees;
        *z = result.z;
        return TARVIK_OK;
    });
}

tarvik_status ZoneTexts(const tarvik_ellipsoid* ellipsoid, double phi, int digits, char* psiText, std::size_t psiSize,
                        char* zText, std::size_t zSize, bool checked) noexcept {
    Clear(psiText, psiSize);
    Clear(zText, zSize);
    if (ellipsoid == nullptr || psiText == nullptr || zText == nullptr) return TARVIK_ERROR_NULL_POINTER;
    if (digits < TARVIK_DIGITS_MIN || digits > TARVIK_DIGITS_MAX) return TARVIK_ERROR_DIGITS;
    if (const tarvik_status status = LatitudeStatus(phi, checked); status != TARVIK_OK) return status;
    return Guarded([&] {
        std::string psi;
        std::string z;
        if (digits <= kExactDigits) {
            const tarvik::ZoneResult result = ellipsoid->zone.Calculate(phi, digits);
            psi = Text(result.psiText, digits);
            z = Text(result.zText, digits);
        } else {
            const tarvik::ZoneResult result = ellipsoid->zone.Calculate(phi, 0);
            psi = Text(tarvik::DecimalDigits::OfDouble(result.psiDegrees, digits), digits);
            z = Text(tarvik::DecimalDigits::OfDouble(result.z, digits), digits);
        }
        if (!Fits(psi, psiSize) || !Fits(z, zSize)) return TARVIK_ERROR_BUFFER_TOO_SMALL;
        Put(psi, psiText);
        Put(z, zText);
        return TARVIK_OK;
    });
}

// A number that no quantity takes: NaN or an infinity (as a latitude, also beyond the poles).
tarvik_status NumberStatus(double x) {
    if (std::isnan(x)) return TARVIK_ERROR_NOT_A_NUMBER;
    if (std::isinf(x)) return TARVIK_ERROR_INFINITE;
    return TARVIK_OK;
}

// One of the quantities derived from the zone area, for the value and the text calls alike.
struct Derived {
    // The arguments in the order of the C call, and how many of them are latitudes (the first).
    double arguments[4];
    int count;
    int latitudes;
    tarvik_status refused;  // the status of the computation's std::invalid_argument
    tarvik::ZoneValue (*evaluate)(const tarvik::ZoneCalculation&, const double*, int digits);
};

tarvik_status Check(const Derived& quantity) {
    for (int i = 0; i < quantity.count; ++i) {
        if (const tarvik_status status = NumberStatus(quantity.arguments[i]); status != TARVIK_OK) return status;
    }
    for (int i = 0; i < quantity.latitudes; ++i) {
        if (!(std::fabs(quantity.arguments[i]) <= 90.0)) return TARVIK_ERROR_BEYOND_POLES;
    }
    return TARVIK_OK;
}

tarvik_status DerivedValue(const tarvik_ellipsoid* ellipsoid, const Derived& quantity, double* value) noexcept {
    if (value != nullptr) *value = kNaN;
    if (ellipsoid == nullptr || value == nullptr) return TARVIK_ERROR_NULL_POINTER;
    if (const tarvik_status status = Check(quantity); status != TARVIK_OK) return status;
    return Guarded(
        [&] {
            const double result = quantity.evaluate(ellipsoid->zone, quantity.arguments, 0).value;
            if (std::isinf(result)) return TARVIK_ERROR_OVERFLOW;
            *value = result;
            return TARVIK_OK;
        },
        quantity.refused);
}

tarvik_status DerivedText(const tarvik_ellipsoid* ellipsoid, const Derived& quantity, int digits, char* text,
                          std::size_t size) noexcept {
    Clear(text, size);
    if (ellipsoid == nullptr || text == nullptr) return TARVIK_ERROR_NULL_POINTER;
    if (digits < TARVIK_DIGITS_MIN || digits > TARVIK_DIGITS_MAX) return TARVIK_ERROR_DIGITS;
    if (const tarvik_status status = Check(quantity); status != TARVIK_OK) return status;
    return Guarded(
        [&] {
            // A value beyond the largest double (a band of an ellipsoid far larger than the Earth,
            // whose zone to the pole is a double all the same) has no text, as z has none there.
            const tarvik::ZoneValue result =
                quantity.evaluate(ellipsoid->zone, quantity.arguments, digits <= kExactDigits ? digits : 0);
            if (std::isinf(result.value)) return TARVIK_ERROR_OVERFLOW;
            const std::string written = digits <= kExactDigits
                                            ? Text(result.text, digits)
                                            : Text(tarvik::DecimalDigits::OfDouble(result.value, digits), digits);
            if (!Fits(written, size)) return TARVIK_ERROR_BUFFER_TOO_SMALL;
            Put(written, text);
            return TARVIK_OK;
        },
        quantity.refused);
}

tarvik::ZoneValue Band(const tarvik::ZoneCalculation& zone, const double* x, int digits) {
    return zone.BandArea(x[0], x[1], digits);
}
tarvik::ZoneValue Cell(const tarvik::ZoneCalculation& zone, const double* x, int digits) {
    return zone.CellArea(x[0], x[1], x[2], x[3], digits);
}
tarvik::ZoneValue Authalic(const tarvik::ZoneCalculation& zone, const double* x, int digits) {
    return zone.AuthalicLatitude(x[0], digits);
}
tarvik::ZoneValue InverseAuthalic(const tarvik::ZoneCalculation& zone, const double* x, int digits) {
    return zone.InverseAuthalicLatitude(x[0], digits);
}
tarvik::ZoneValue OfZoneArea(const tarvik::ZoneCalculation& zone, const double* x, int digits) {
    return zone.LatitudeOfZoneArea(x[0], digits);
}

Derived BandOf(double phi1, double phi2) { return {{phi1, phi2}, 2, 2, TARVIK_ERROR_INTERNAL, Band}; }
Derived CellOf(double phi1, double phi2, double lambda1, double lambda2) {
    return {{phi1, phi2, lambda1, lambda2}, 4, 2, TARVIK_ERROR_NO_CELL, Cell};
}
Derived AuthalicOf(double phi) { return {{phi}, 1, 1, TARVIK_ERROR_INTERNAL, Authalic}; }
Derived InverseAuthalicOf(double xi) { return {{xi}, 1, 1, TARVIK_ERROR_INTERNAL, InverseAuthalic}; }
Derived OfZoneAreaOf(double z) { return {{z}, 1, 0, TARVIK_ERROR_BEYOND_POLE_AREA, OfZoneArea}; }

tarvik_status NewEllipsoid(const tarvik::EllipsoidDefinition& definition, tarvik_ellipsoid** ellipsoid) noexcept {
    return Guarded([&] {
        try {
            *ellipsoid = new tarvik_ellipsoid{tarvik::ZoneCalculation(definition)};
        } catch (const std::invalid_argument&) {
            return TARVIK_ERROR_BAD_ELLIPSOID;
        } catch (const tarvik::FloatingPointError&) {
            return TARVIK_ERROR_BAD_ELLIPSOID;
        }
        return TARVIK_OK;
    });
}

}  // namespace

extern "C" {

const char* tarvik_version(void) { return TARVIK_VERSION_STRING; }

const char* tarvik_status_text(tarvik_status status) {
    switch (status) {
        case TARVIK_OK: return "no failure";
        case TARVIK_ERROR_NULL_POINTER: return "a pointer argument is NULL";
        case TARVIK_ERROR_NOT_A_NUMBER: return "the number is NaN";
        case TARVIK_ERROR_INFINITE: return "the number is infinite";
        case TARVIK_ERROR_BEYOND_POLES: return "the latitude is beyond the poles (-90 to 90)";
        case TARVIK_ERROR_BAD_ELLIPSOID:
            return "the ellipsoid is none: a is not above 0, or f is neither between 0 and 1 nor 1/N with N above 1";
        case TARVIK_ERROR_UNKNOWN_NAME: return "the ellipsoid's name is none of bessel, grs80 and wgs84";
        case TARVIK_ERROR_DIGITS: return "the count of digits is not 1 to 17";
        case TARVIK_ERROR_BUFFER_TOO_SMALL: return "a text does not fit its buffer";
        case TARVIK_ERROR_OVERFLOW: return "a result lies beyond the largest double";
        case TARVIK_ERROR_NO_MEMORY: return "an allocation failed";
        case TARVIK_ERROR_INTERNAL: return "the calculation failed inside the library";
        case TARVIK_ERROR_NO_CELL:
            return "the cell is none: its east longitude must exceed its west one by more than 0 and at most 360";
        case TARVIK_ERROR_BEYOND_POLE_AREA: return "the zone area is beyond the pole's";
    }
    return "no status of this library";
}

tarvik_status tarvik_ellipsoid_new(const char* semi_major_axis, const char* flattening, tarvik_ellipsoid** ellipsoid) {
    if (ellipsoid != nullptr) *ellipsoid = nullptr;
    if (semi_major_axis == nullptr || flattening == nullptr || ellipsoid == nullptr) return TARVIK_ERROR_NULL_POINTER;
    if (!IsDefinition(semi_major_axis, flattening)) return TARVIK_ERROR_BAD_ELLIPSOID;
    return NewEllipsoid(tarvik::EllipsoidDefinition{semi_major_axis, flattening}, ellipsoid);
}

tarvik_status tarvik_ellipsoid_named(const char* name, tarvik_ellipsoid** ellipsoid) {
    if (ellipsoid != nullptr) *ellipsoid = nullptr;
    if (name == nullptr || ellipsoid == nullptr) return TARVIK_ERROR_NULL_POINTER;
    const std::optional<tarvik::EllipsoidDefinition> definition = tarvik::Ellipsoids::ByName(name);
    if (!definition) return TARVIK_ERROR_UNKNOWN_NAME;
    return NewEllipsoid(*definition, ellipsoid);
}

void tarvik_ellipsoid_free(tarvik_ellipsoid* ellipsoid) { delete ellipsoid; }

tarvik_status tarvik_zone(const tarvik_ellipsoid* ellipsoid, double phi_deg, double* psi_deg, double* z_m2) {
    return Zone(ellipsoid, phi_deg, psi_deg, z_m2, true);
}

tarvik_status tarvik_zone_unchecked(const tarvik_ellipsoid* ellipsoid, double phi_deg, double* psi_deg, double* z_m2) {
    return Zone(ellipsoid, phi_deg, psi_deg, z_m2, false);
}

tarvik_status tarvik_zone_texts(const tarvik_ellipsoid* ellipsoid, double phi_deg, int digits, char* psi_text,
                                size_t psi_size, char* z_text, size_t z_size) {
    return ZoneTexts(ellipsoid, phi_deg, digits, psi_text, psi_size, z_text, z_size, true);
}

tarvik_status tarvik_zone_texts_unchecked(const tarvik_ellipsoid* ellipsoid, double phi_deg, int digits,
                                          char* psi_text, size_t psi_size, char* z_text, size_t z_size) {
    return ZoneTexts(ellipsoid, phi_deg, digits, psi_text, psi_size, z_text, z_size, false);
}

tarvik_status tarvik_band_area(const tarvik_ellipsoid* ellipsoid, double phi1_deg, double phi2_deg, double* area_m2) {
    return DerivedValue(ellipsoid, BandOf(phi1_deg, phi2_deg), area_m2);
}

tarvik_status tarvik_band_area_text(const tarvik_ellipsoid* ellipsoid, double phi1_deg, double phi2_deg, int digits,
                                    char* text, size_t size) {
    return DerivedText(ellipsoid, BandOf(phi1_deg, phi2_deg), digits, text, size);
}

tarvik_status tarvik_cell_area(const tarvik_ellipsoid* ellipsoid, double phi1_deg, double phi2_deg, double lambda1_deg,
                               double lambda2_deg, double* area_m2) {
    return DerivedValue(ellipsoid, CellOf(phi1_deg, phi2_deg, lambda1_deg, lambda2_deg), area_m2);
}

tarvik_status tarvik_cell_area_text(const tarvik_ellipsoid* ellipsoid, double phi1_deg, double phi2_deg,
                                    double lambda1_deg, double lambda2_deg, int digits, char* text, size_t size) {
    return DerivedText(ellipsoid, CellOf(phi1_deg, phi2_deg, lambda1_deg, lambda2_deg), digits, text, size);
}

tarvik_status tarvik_authalic_latitude(const tarvik_ellipsoid* ellipsoid, double phi_deg, double* xi_deg) {
    return DerivedValue(ellipsoid, AuthalicOf(phi_deg), xi_deg);
}

tarvik_status tarvik_authalic_latitude_text(const tarvik_ellipsoid* ellipsoid, double phi_deg, int digits, char* text,
                                            size_t size) {
    return DerivedText(ellipsoid, AuthalicOf(phi_deg), digits, text, size);
}

tarvik_status tarvik_inverse_authalic_latitude(const tarvik_ellipsoid* ellipsoid, double xi_deg, double* phi_deg) {
    return DerivedValue(ellipsoid, InverseAuthalicOf(xi_deg), phi_deg);
}

tarvik_status tarvik_inverse_authalic_latitude_text(const tarvik_ellipsoid* ellipsoid, double xi_deg, int digits,
                                                    char* text, size_t size) {
    return DerivedText(ellipsoid, InverseAuthalicOf(xi_deg), digits, text, size);
}

tarvik_status tarvik_latitude_of_zone_area(const tarvik_ellipsoid* ellipsoid, double z_m2, double* phi_deg) {
    return DerivedValue(ellipsoid, OfZoneAreaOf(z_m2), phi_deg);
}

tarvik_status tarvik_latitude_of_zone_area_text(const tarvik_ellipsoid* ellipsoid, double z_m2, int digits, char* text,
                                                size_t size) {
    return DerivedText(ellipsoid, OfZoneAreaOf(z_m2), digits, text, size);
}

tarvik_status tarvik_number_text(double value, int digits, char* text, size_t size) {
    Clear(text, size);
    if (text == nullptr) return TARVIK_ERROR_NULL_POINTER;
    if (digits < TARVIK_DIGITS_MIN || digits > TARVIK_DIGITS_MAX) return TARVIK_ERROR_DIGITS;
    if (std::isnan(value)) return TARVIK_ERROR_NOT_A_NUMBER;
    if (std::isinf(value)) return TARVIK_ERROR_INFINITE;
    return Guarded([&] {
        const std::string written = Text(tarvik::DecimalDigits::OfDouble(value, digits), digits);
        if (!Fits(written, size)) return TARVIK_ERROR_BUFFER_TOO_SMALL;
        Put(written, text);
        return TARVIK_OK;
    });
}

}  // extern "C"
