/*
 * libtarvik: the geocentric latitude psi and the zone area z of an ellipsoid, for C and every
 * language that can call C.
 *
 * For a geographic latitude phi in degrees the library gives
 *   psi, the geocentric latitude in degrees:  tan psi = (1 - e^2) tan phi,
 *   z, the area in square metres of the zone between the equator and the parallel of phi:
 *       z = pi b^2 (sin phi / (1 - e^2 sin^2 phi) + atanh(e sin phi) / e),
 * with b = a (1 - f) and e^2 = 2f - f^2 taken exactly from the ellipsoid's defining decimals.
 * Each double is the one nearest the exact value; each text of 1 to 15 significant digits is the
 * exact value rounded half away from zero, and one of 16 or 17 digits is the double's own value
 * rounded so (17 digits read back as the same double). These are the bits and the texts that the
 * program tarvik-zone writes.
 *
 * Texts: ASCII, "." before the fraction, the layout of C's printf("%.*g", digits) with trailing
 * zeros dropped, and an upper-case "E" before the exponent's sign and its two or three digits, as
 * tarvik-zone writes them:
 * psi(52.5) = "52.3145300315623" and z(52.5) = "201950198275512" to 15 digits, z(52.5) =
 * "201950198275512.31" and psi(1e-5) = "9.9332562776854656E-06" to 17. No locale is consulted.
 *
 * Every function returns a tarvik_status. On any status other than TARVIK_OK the doubles it was
 * to write are NaN and the texts empty (where the pointers allow), so that a result is never
 * mistaken for a number. Nothing is printed, the program is never ended, and no C++ exception
 * leaves the library (a failed allocation is TARVIK_ERROR_NO_MEMORY).
 *
 * Threads: the library has no global state that a call changes. An ellipsoid handle is read-only
 * after it was made, so one handle can serve any number of threads at once; only
 * tarvik_ellipsoid_free must not run while another call uses the handle.
 *
 * Floating-point environment: each call computes rounding to nearest, with no traps and no
 * flush-to-zero, and gives the caller's environment back as it found it: rounding mode, exception
 * flags (none raised, none cleared), trap masks, flush-to-zero and denormals-are-zero, and the
 * x87 unit's precision.
 *
 * Example:
 *   tarvik_ellipsoid *bessel;
 *   double psi, z;
 *   char psi_text[TARVIK_TEXT_SIZE], z_text[TARVIK_TEXT_SIZE];
 *   if (tarvik_ellipsoid_named("bessel", &bessel) == TARVIK_OK) {
 *       if (tarvik_zone(bessel, 52.5, &psi, &z) == TARVIK_OK) printf("%.17g %.17g\n", psi, z);
 *       if (tarvik_zone_texts(bessel, 52.5, 15, psi_text, sizeof psi_text, z_text, sizeof z_text)
 *           == TARVIK_OK)
 *           printf("%s %s\n", psi_text, z_text);
 *       tarvik_ellipsoid_free(bessel);
 *   }
 */
#ifndef TARVIK_H
#define TARVIK_H

#include <stddef.h>

#if defined(_WIN32) || defined(__CYGWIN__)
#  ifdef TARVIK_BUILDING_LIBRARY
#    define TARVIK_API __declspec(dllexport)
#  else
#    define TARVIK_API __declspec(dllimport)
#  endif
#elif defined(__GNUC__)
#  define TARVIK_API __attribute__((visibility("default")))
#else
#  define TARVIK_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The version of this header; tarvik_version() gives that of the library that was loaded. */
#define TARVIK_VERSION_MAJOR 1
#define TARVIK_VERSION_MINOR 0
#define TARVIK_VERSION_PATCH 1
#define TARVIK_VERSION_STRING "1.0.1"

/* Room for any text that the library writes, its terminating NUL included
 * ("-1.2345678901234567E-308" is the longest form, 24 characters). */
#define TARVIK_TEXT_SIZE 32

/* The significant digits of a text: 1 to 17. */
#define TARVIK_DIGITS_MIN 1
#define TARVIK_DIGITS_MAX 17

typedef enum tarvik_status {
    TARVIK_OK = 0,
    TARVIK_ERROR_NULL_POINTER = 1,     /* a pointer argument was NULL */
    TARVIK_ERROR_NOT_A_NUMBER = 2,     /* the latitude (or the number to write) is NaN */
    TARVIK_ERROR_INFINITE = 3,         /* the latitude (or the number to write) is infinite */
    TARVIK_ERROR_BEYOND_POLES = 4,     /* |phi| > 90 in a checked call */
    TARVIK_ERROR_BAD_ELLIPSOID = 5,    /* a is not a decimal above 0, or f neither a decimal
                                          between 0 and 1 nor 1/N with N above 1 */
    TARVIK_ERROR_UNKNOWN_NAME = 6,     /* tarvik_ellipsoid_named: none of bessel, grs80, wgs84 */
    TARVIK_ERROR_DIGITS = 7,           /* the count of digits is not 1 to 17 */
    TARVIK_ERROR_BUFFER_TOO_SMALL = 8, /* a text does not fit (TARVIK_TEXT_SIZE always does) */
    TARVIK_ERROR_OVERFLOW = 9,         /* a result lies beyond the largest double (an ellipsoid
                                          far larger than the Earth) */
    TARVIK_ERROR_NO_MEMORY = 10,       /* an allocation failed */
    TARVIK_ERROR_INTERNAL = 11,        /* any other failure inside the library */
    TARVIK_ERROR_NO_CELL = 12,         /* a cell's east longitude does not exceed its west one by
                                          more than 0 and at most 360 */
    TARVIK_ERROR_BEYOND_POLE_AREA = 13 /* a zone area beyond the pole's, |z| > z(90) */
} tarvik_status;

/* An ellipsoid with its exact constants, made by tarvik_ellipsoid_new or tarvik_ellipsoid_named
 * and given back with tarvik_ellipsoid_free. */
typedef struct tarvik_ellipsoid tarvik_ellipsoid;

/* The library's version, "1.0.1"; a static string. */
TARVIK_API const char *tarvik_version(void);

/* An English sentence for a status, e.g. "the latitude is beyond the poles"; a static string,
 * also for a value that is no status. */
TARVIK_API const char *tarvik_status_text(tarvik_status status);

/* The ellipsoid of semi-major axis a in metres and flattening f, given as the decimals of their
 * definition so that nothing is lost to binary: a as "6378137", f as "0.003342773182" or as one
 * over a decimal, "1/298.257223563". The numbers are written in C's syntax without sign or
 * blanks ("6.378137e6" too). On success *ellipsoid is a new handle; on failure it is NULL. */
TARVIK_API tarvik_status tarvik_ellipsoid_new(const char *semi_major_axis, const char *flattening,
                                              tarvik_ellipsoid **ellipsoid);

/* A named ellipsoid: "bessel" (Bessel 1841, a = 6377397.155 m, f = 0.003342773182), "grs80"
 * (a = 6378137 m, f = 1/298.257222101) or "wgs84" (a = 6378137 m, f = 1/298.257223563).
 * On failure *ellipsoid is NULL. */
TARVIK_API tarvik_status tarvik_ellipsoid_named(const char *name, tarvik_ellipsoid **ellipsoid);

/* Frees a handle; NULL is allowed and does nothing. */
TARVIK_API void tarvik_ellipsoid_free(tarvik_ellipsoid *ellipsoid);

/* psi in degrees and z in square metres for the latitude phi in degrees, -90 <= phi <= 90
 * (TARVIK_ERROR_BEYOND_POLES beyond), as tarvik-zone takes latitudes. psi and z are odd in phi,
 * bit for bit: phi = -0.0 gives -0.0. */
TARVIK_API tarvik_status tarvik_zone(const tarvik_ellipsoid *ellipsoid, double phi_deg, double *psi_deg,
                                     double *z_m2);

/* The same for any finite latitude, as the window takes it: beyond the poles phi is the angle
 * (pi/180) phi in double precision and the results are those of the latitude where the tangent
 * repeats (phi = 135 gives the results of -45). */
TARVIK_API tarvik_status tarvik_zone_unchecked(const tarvik_ellipsoid *ellipsoid, double phi_deg,
                                               double *psi_deg, double *z_m2);

/* The texts of psi in degrees and z in square metres to `digits` significant digits (1 to 17),
 * as tarvik-zone --digits N writes them, each into a buffer of the given size (NUL-terminated).
 * Checked: -90 <= phi <= 90. */
TARVIK_API tarvik_status tarvik_zone_texts(const tarvik_ellipsoid *ellipsoid, double phi_deg, int digits,
                                           char *psi_text, size_t psi_size, char *z_text, size_t z_size);

/* The texts for any finite latitude, as tarvik_zone_unchecked. */
TARVIK_API tarvik_status tarvik_zone_texts_unchecked(const tarvik_ellipsoid *ellipsoid, double phi_deg,
                                                     int digits, char *psi_text, size_t psi_size,
                                                     char *z_text, size_t z_size);

/* ---- The quantities derived from the zone area (the version node TARVIK_1.1, after 1.0.1) ----
 * Each double is the one nearest the exact value of its definition at the doubles given, and each
 * text of 1 to 15 digits that exact value rounded half away from zero, one of 16 or 17 digits the
 * double's own value (as tarvik_zone_texts): the bits and texts of tarvik-zone --band,
 * --longitude-step, --authalic, --inverse-authalic and --from-area. Latitudes are in degrees,
 * -90 to 90; NaN is TARVIK_ERROR_NOT_A_NUMBER and an infinity TARVIK_ERROR_INFINITE for every
 * argument, a latitude beyond the poles TARVIK_ERROR_BEYOND_POLES, and a band or cell beyond the
 * largest double (of an ellipsoid far larger than the Earth) TARVIK_ERROR_OVERFLOW.
 * Each _text function writes the text of its quantity to `digits` significant digits (1 to 17)
 * into a buffer of the given size, NUL-terminated; TARVIK_TEXT_SIZE always has room. */

/* The area in square metres of the band between the parallels phi1 and phi2, z(phi2) - z(phi1)
 * taken exactly (never the difference of two rounded zones): negative where phi2 < phi1, 0 where
 * they are equal. */
TARVIK_API tarvik_status tarvik_band_area(const tarvik_ellipsoid *ellipsoid, double phi1_deg, double phi2_deg,
                                          double *area_m2);
TARVIK_API tarvik_status tarvik_band_area_text(const tarvik_ellipsoid *ellipsoid, double phi1_deg, double phi2_deg,
                                               int digits, char *text, size_t size);

/* The area in square metres of the cell phi1..phi2 x lambda1..lambda2: the band's area times
 * (lambda2 - lambda1) / 360, the difference of the longitudes taken exactly, which must lie in
 * (0, 360] (TARVIK_ERROR_NO_CELL otherwise): the row areas of a grid of 1/120 degree are
 * tarvik_cell_area(e, phi, phi + 1.0 / 120, 0, 1.0 / 120, &area). */
TARVIK_API tarvik_status tarvik_cell_area(const tarvik_ellipsoid *ellipsoid, double phi1_deg, double phi2_deg,
                                          double lambda1_deg, double lambda2_deg, double *area_m2);
TARVIK_API tarvik_status tarvik_cell_area_text(const tarvik_ellipsoid *ellipsoid, double phi1_deg, double phi2_deg,
                                               double lambda1_deg, double lambda2_deg, int digits, char *text,
                                               size_t size);

/* The authalic latitude xi in degrees of phi: the latitude of the sphere of the ellipsoid's
 * surface at which the sphere's zone is the same share of its half, sin xi = z(phi) / z(90). */
TARVIK_API tarvik_status tarvik_authalic_latitude(const tarvik_ellipsoid *ellipsoid, double phi_deg,
                                                  double *xi_deg);
TARVIK_API tarvik_status tarvik_authalic_latitude_text(const tarvik_ellipsoid *ellipsoid, double phi_deg,
                                                       int digits, char *text, size_t size);

/* Its inverse: the latitude phi in degrees whose authalic latitude is xi (-90 to 90,
 * TARVIK_ERROR_BEYOND_POLES beyond). */
TARVIK_API tarvik_status tarvik_inverse_authalic_latitude(const tarvik_ellipsoid *ellipsoid, double xi_deg,
                                                          double *phi_deg);
TARVIK_API tarvik_status tarvik_inverse_authalic_latitude_text(const tarvik_ellipsoid *ellipsoid, double xi_deg,
                                                               int digits, char *text, size_t size);

/* The latitude phi in degrees whose zone area z(phi) is z square metres; |z| must not exceed
 * z(90) (TARVIK_ERROR_BEYOND_POLE_AREA). z(90) itself is no double, and the double nearest it
 * (tarvik_zone's z at 90) lies on either side: below on Bessel's ellipsoid, where it gives
 * 89.999999469874325, beyond on some others, where it is TARVIK_ERROR_BEYOND_POLE_AREA. */
TARVIK_API tarvik_status tarvik_latitude_of_zone_area(const tarvik_ellipsoid *ellipsoid, double z_m2,
                                                      double *phi_deg);
TARVIK_API tarvik_status tarvik_latitude_of_zone_area_text(const tarvik_ellipsoid *ellipsoid, double z_m2,
                                                           int digits, char *text, size_t size);

/* The text of a double's own value to `digits` significant digits (1 to 17), rounded half away
 * from zero, in the form above: as tarvik-zone --digits N writes a latitude. */
TARVIK_API tarvik_status tarvik_number_text(double value, int digits, char *text, size_t size);

#ifdef __cplusplus
}
#endif

#endif /* TARVIK_H */
