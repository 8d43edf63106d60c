/* libtarvik through its C interface, as a C program uses it.
 *   capi_test api        the published reference rows, every failure's status, the caller's
 *                        floating-point environment kept, four threads on shared handles
 *   capi_test compare DIR
 *                        the results against tarvik-zone's: DIR holds lat.txt (one latitude a line,
 *                        17 significant digits) and, for each ellipsoid KEY and count of digits N,
 *                        KEY-N.txt, tarvik-zone --digits N's output for lat.txt (tests/capi/same_bits.sh)
 * Prints each failure and returns 1 if there was one. */
#if defined(__linux__) && !defined(_GNU_SOURCE)
#define _GNU_SOURCE /* feenableexcept */
#endif

#include <fenv.h>
#include <math.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#if defined(__x86_64__) || defined(__SSE2__)
#include <xmmintrin.h>
#define TEST_SSE_CONTROL 1
#endif

#include "tarvik.h"

static int failures;

#define CHECK(condition, ...)                                      \
    do {                                                           \
        if (!(condition)) {                                        \
            fprintf(stderr, "FAIL (line %d): ", __LINE__);         \
            fprintf(stderr, __VA_ARGS__);                          \
            fputc('\n', stderr);                                   \
            ++failures;                                            \
        }                                                          \
    } while (0)

static int same_bits(double x, double y) { return memcmp(&x, &y, sizeof x) == 0; }

/* The ellipsoids that are compared with tarvik-zone, by the keys of same_bits.sh; "custom" is the
 * International 1924 ellipsoid given as a and 1/f. */
struct ellipsoid_case {
    const char *key;
    const char *name; /* NULL: by a and f */
    const char *a;
    const char *f;
};
static const struct ellipsoid_case ellipsoid_cases[] = {
    {"bessel", "bessel", NULL, NULL},
    {"grs80", "grs80", NULL, NULL},
    {"wgs84", "wgs84", NULL, NULL},
    {"custom", NULL, "6378388", "1/297"},
};
enum { ellipsoid_count = sizeof ellipsoid_cases / sizeof ellipsoid_cases[0] };

static tarvik_ellipsoid *make(const struct ellipsoid_case *c) {
    tarvik_ellipsoid *e = NULL;
    tarvik_status status = c->name ? tarvik_ellipsoid_named(c->name, &e) : tarvik_ellipsoid_new(c->a, c->f, &e);
    if (status != TARVIK_OK || e == NULL) {
        fprintf(stderr, "FAIL: the ellipsoid %s: %s\n", c->key, tarvik_status_text(status));
        exit(1);
    }
    return e;
}

/* ---- The published rows (tests/support/ReferenceRows.h), rounded to 10 digits, in the library's
 * text form; beyond the poles through the unchecked calls. ---- */
struct reference_row {
    double phi;
    const char *psi;
    const char *z;
};
static const struct reference_row reference_rows[] = {
    {0, "0", "0"},
    {30, "29.83413386", "1.270609228E+14"},
    {45, "44.80815381", "1.798918484E+14"},
    {60, "59.83357755", "2.205680051E+14"},
    {90, "90", "2.549753571E+14"},
    {-45, "-44.80815381", "-1.798918484E+14"},
    {100, "-79.93417742", "-2.510677673E+14"},
    {135, "-44.80815381", "-1.798918484E+14"},
    {180, "-6.969877169E-15", "-0.03108631818"},
    {270, "90", "2.549753571E+14"},
};

static void test_reference_rows(const tarvik_ellipsoid *bessel) {
    size_t i;
    for (i = 0; i < sizeof reference_rows / sizeof reference_rows[0]; ++i) {
        const struct reference_row *row = &reference_rows[i];
        char psi[TARVIK_TEXT_SIZE], z[TARVIK_TEXT_SIZE];
        double psi_deg, z_m2;
        tarvik_status status = tarvik_zone_texts_unchecked(bessel, row->phi, 10, psi, sizeof psi, z, sizeof z);
        CHECK(status == TARVIK_OK && strcmp(psi, row->psi) == 0 && strcmp(z, row->z) == 0,
              "phi %g: status %d, psi %s z %s, expected %s %s", row->phi, status, psi, z, row->psi, row->z);
        /* The checked calls take the rows within the poles alike and refuse the others. */
        status = tarvik_zone(bessel, row->phi, &psi_deg, &z_m2);
        if (fabs(row->phi) <= 90) {
            double unchecked_psi, unchecked_z;
            CHECK(tarvik_zone_unchecked(bessel, row->phi, &unchecked_psi, &unchecked_z) == TARVIK_OK &&
                      status == TARVIK_OK && same_bits(psi_deg, unchecked_psi) && same_bits(z_m2, unchecked_z),
                  "phi %g: checked and unchecked differ", row->phi);
        } else {
            CHECK(status == TARVIK_ERROR_BEYOND_POLES && isnan(psi_deg) && isnan(z_m2),
                  "phi %g: the checked call gives status %d", row->phi, status);
            status = tarvik_zone_texts(bessel, row->phi, 10, psi, sizeof psi, z, sizeof z);
            CHECK(status == TARVIK_ERROR_BEYOND_POLES && psi[0] == '\0' && z[0] == '\0',
                  "phi %g: the checked texts give status %d", row->phi, status);
        }
    }
}

/* The values that README gives: psi(45) = 44.808153808239148 (the double nearest the exact
 * value, as 17 digits write it), z(52.5) = 201950198275512.305 m^2 (exact), so 201950198275512 to
 * 15 digits, and the double nearest it. */
static void test_guide_values(const tarvik_ellipsoid *bessel) {
    double psi, z;
    char psi_text[TARVIK_TEXT_SIZE], z_text[TARVIK_TEXT_SIZE];
    CHECK(tarvik_zone(bessel, 45, &psi, &z) == TARVIK_OK && psi == 44.808153808239148, "psi(45) = %.17g", psi);
    CHECK(tarvik_zone_texts(bessel, 45, 17, psi_text, sizeof psi_text, z_text, sizeof z_text) == TARVIK_OK &&
              strcmp(psi_text, "44.808153808239148") == 0,
          "psi(45) to 17 digits: %s", psi_text);
    CHECK(tarvik_zone(bessel, 52.5, &psi, &z) == TARVIK_OK && z == 201950198275512.305, "z(52.5) = %.17g", z);
    CHECK(tarvik_zone_texts(bessel, 52.5, 15, psi_text, sizeof psi_text, z_text, sizeof z_text) == TARVIK_OK &&
              strcmp(z_text, "201950198275512") == 0 && strcmp(psi_text, "52.3145300315623") == 0,
          "z(52.5) to 15 digits: %s %s", psi_text, z_text);
    CHECK(tarvik_zone_texts(bessel, 52.5, 17, psi_text, sizeof psi_text, z_text, sizeof z_text) == TARVIK_OK &&
              strcmp(z_text, "201950198275512.31") == 0,
          "z(52.5) to 17 digits: %s", z_text);
    /* Exponents: "E", a sign and two digits at least, as tarvik-zone writes them. */
    CHECK(tarvik_zone_texts(bessel, 1e-5, 17, psi_text, sizeof psi_text, z_text, sizeof z_text) == TARVIK_OK &&
              strcmp(psi_text, "9.9332562776854656E-06") == 0 && strcmp(z_text, "44303272.172364898") == 0,
          "phi 1e-5 to 17 digits: %s %s", psi_text, z_text);
    /* Odd bit for bit: -0 gives -0. */
    CHECK(tarvik_zone(bessel, -0.0, &psi, &z) == TARVIK_OK && psi == 0 && signbit(psi) && signbit(z),
          "phi -0 gives %g %g", psi, z);
    CHECK(tarvik_zone_texts(bessel, -0.0, 3, psi_text, sizeof psi_text, z_text, sizeof z_text) == TARVIK_OK &&
              strcmp(psi_text, "-0") == 0 && strcmp(z_text, "-0") == 0,
          "phi -0 gives the texts %s %s", psi_text, z_text);
}

/* ---- Every failure, each with its status and no number left behind. ---- */
static void test_statuses(const tarvik_ellipsoid *bessel) {
    static const struct {
        const char *a, *f;
    } not_ellipsoids[] = {
        {"0", "1/298"}, {"-6378137", "1/298"}, {"6378137", "0"}, {"6378137", "1"}, {"6378137", "-0.003"},
        {"6378137", "1.5"}, {"6378137", "1/1"}, {"6378137", "1/0.5"}, {"6378137", "1/-298"}, {"6378137", "1/"},
        {"6378137", ""}, {"", "1/298"}, {"abc", "1/298"}, {" 6378137", "1/298"}, {"6378137 ", "1/298"},
        {"6378137x", "1/298"}, {"1e400", "1/298"}, {"inf", "1/298"}, {"nan", "1/298"}, {"6378137", "1/inf"},
        {"6378137", "1/nan"}, {"6378137", "0x1p-8"}, {"6378137", "1/298,25"},
    };
    static const char *const unknown_names[] = {"", "Bessel", "BESSEL", "clarke1866", "wgs84 ", "wgs72"};
    static const double beyond_poles[] = {90.00000000000001, -90.00000000000001, 180, -1e300};
    static const int bad_digits[] = {0, -1, 18, 1000};
    tarvik_ellipsoid *e = (tarvik_ellipsoid *)&e; /* a value the failures must set to NULL */
    double psi = 1, z = 1;
    char psi_text[TARVIK_TEXT_SIZE] = "x", z_text[TARVIK_TEXT_SIZE] = "x";
    size_t i;

    for (i = 0; i < sizeof not_ellipsoids / sizeof not_ellipsoids[0]; ++i) {
        e = (tarvik_ellipsoid *)&e;
        CHECK(tarvik_ellipsoid_new(not_ellipsoids[i].a, not_ellipsoids[i].f, &e) == TARVIK_ERROR_BAD_ELLIPSOID &&
                  e == NULL,
              "a \"%s\", f \"%s\" is taken for an ellipsoid", not_ellipsoids[i].a, not_ellipsoids[i].f);
    }
    for (i = 0; i < sizeof unknown_names / sizeof unknown_names[0]; ++i) {
        e = (tarvik_ellipsoid *)&e;
        CHECK(tarvik_ellipsoid_named(unknown_names[i], &e) == TARVIK_ERROR_UNKNOWN_NAME && e == NULL,
              "the name \"%s\" is taken", unknown_names[i]);
    }
    /* The forms of f that the definitions take. */
    CHECK(tarvik_ellipsoid_new("6378137", "0.0033528106647474805", &e) == TARVIK_OK && e != NULL, "f as a decimal");
    tarvik_ellipsoid_free(e);
    CHECK(tarvik_ellipsoid_new("6.378137e6", "1/2.98257223563E2", &e) == TARVIK_OK && e != NULL, "exponents");
    tarvik_ellipsoid_free(e);
    tarvik_ellipsoid_free(NULL);

    /* Null pointers. */
    CHECK(tarvik_ellipsoid_new(NULL, "1/298", &e) == TARVIK_ERROR_NULL_POINTER && e == NULL, "a NULL");
    CHECK(tarvik_ellipsoid_new("6378137", NULL, &e) == TARVIK_ERROR_NULL_POINTER && e == NULL, "f NULL");
    CHECK(tarvik_ellipsoid_new("6378137", "1/298", NULL) == TARVIK_ERROR_NULL_POINTER, "handle NULL");
    CHECK(tarvik_ellipsoid_named(NULL, &e) == TARVIK_ERROR_NULL_POINTER && e == NULL, "name NULL");
    CHECK(tarvik_ellipsoid_named("bessel", NULL) == TARVIK_ERROR_NULL_POINTER, "named handle NULL");
    CHECK(tarvik_zone(NULL, 45, &psi, &z) == TARVIK_ERROR_NULL_POINTER && isnan(psi) && isnan(z), "zone NULL");
    CHECK(tarvik_zone_unchecked(bessel, 45, NULL, &z) == TARVIK_ERROR_NULL_POINTER && isnan(z), "psi NULL");
    CHECK(tarvik_zone(bessel, 45, &psi, NULL) == TARVIK_ERROR_NULL_POINTER && isnan(psi), "z NULL");
    CHECK(tarvik_zone_texts(NULL, 45, 15, psi_text, sizeof psi_text, z_text, sizeof z_text) ==
              TARVIK_ERROR_NULL_POINTER && psi_text[0] == '\0' && z_text[0] == '\0',
          "texts NULL");
    CHECK(tarvik_zone_texts_unchecked(bessel, 45, 15, NULL, 0, z_text, sizeof z_text) == TARVIK_ERROR_NULL_POINTER,
          "psi text NULL");
    CHECK(tarvik_zone_texts(bessel, 45, 15, psi_text, sizeof psi_text, NULL, 0) == TARVIK_ERROR_NULL_POINTER,
          "z text NULL");
    CHECK(tarvik_number_text(1.5, 3, NULL, 10) == TARVIK_ERROR_NULL_POINTER, "number text NULL");

    /* Latitudes that are none: NaN and infinities in both forms, beyond the poles in the checked
     * one; the poles themselves are latitudes. */
    {
        const double nan_value = nan(""), infinity = HUGE_VAL;
        int unchecked;
        for (unchecked = 0; unchecked <= 1; ++unchecked) {
            tarvik_status (*zone)(const tarvik_ellipsoid *, double, double *, double *) =
                unchecked ? tarvik_zone_unchecked : tarvik_zone;
            tarvik_status (*texts)(const tarvik_ellipsoid *, double, int, char *, size_t, char *, size_t) =
                unchecked ? tarvik_zone_texts_unchecked : tarvik_zone_texts;
            CHECK(zone(bessel, nan_value, &psi, &z) == TARVIK_ERROR_NOT_A_NUMBER && isnan(psi) && isnan(z),
                  "NaN (unchecked %d)", unchecked);
            CHECK(zone(bessel, -nan_value, &psi, &z) == TARVIK_ERROR_NOT_A_NUMBER, "-NaN (unchecked %d)", unchecked);
            CHECK(zone(bessel, infinity, &psi, &z) == TARVIK_ERROR_INFINITE && isnan(psi) && isnan(z),
                  "infinity (unchecked %d)", unchecked);
            CHECK(zone(bessel, -infinity, &psi, &z) == TARVIK_ERROR_INFINITE, "-infinity (unchecked %d)", unchecked);
            CHECK(texts(bessel, nan_value, 15, psi_text, sizeof psi_text, z_text, sizeof z_text) ==
                      TARVIK_ERROR_NOT_A_NUMBER && psi_text[0] == '\0' && z_text[0] == '\0',
                  "NaN texts (unchecked %d)", unchecked);
            CHECK(texts(bessel, -infinity, 15, psi_text, sizeof psi_text, z_text, sizeof z_text) ==
                      TARVIK_ERROR_INFINITE,
                  "infinity texts (unchecked %d)", unchecked);
            CHECK(zone(bessel, 90, &psi, &z) == TARVIK_OK && psi == 90, "the north pole (unchecked %d)", unchecked);
            CHECK(zone(bessel, -90, &psi, &z) == TARVIK_OK && psi == -90, "the south pole (unchecked %d)", unchecked);
        }
        CHECK(tarvik_number_text(nan_value, 5, psi_text, sizeof psi_text) == TARVIK_ERROR_NOT_A_NUMBER &&
                  psi_text[0] == '\0',
              "number text of NaN");
        CHECK(tarvik_number_text(-infinity, 5, psi_text, sizeof psi_text) == TARVIK_ERROR_INFINITE,
              "number text of an infinity");
    }
    for (i = 0; i < sizeof beyond_poles / sizeof beyond_poles[0]; ++i) {
        CHECK(tarvik_zone(bessel, beyond_poles[i], &psi, &z) == TARVIK_ERROR_BEYOND_POLES && isnan(psi) && isnan(z),
              "%.17g is taken as a latitude", beyond_poles[i]);
        CHECK(tarvik_zone_unchecked(bessel, beyond_poles[i], &psi, &z) == TARVIK_OK && fabs(psi) <= 90,
              "%.17g is refused by the unchecked call", beyond_poles[i]);
    }

    /* Digits: 1 to 17. */
    for (i = 0; i < sizeof bad_digits / sizeof bad_digits[0]; ++i) {
        CHECK(tarvik_zone_texts(bessel, 45, bad_digits[i], psi_text, sizeof psi_text, z_text, sizeof z_text) ==
                  TARVIK_ERROR_DIGITS && psi_text[0] == '\0' && z_text[0] == '\0',
              "%d digits", bad_digits[i]);
        CHECK(tarvik_zone_texts_unchecked(bessel, 45, bad_digits[i], psi_text, sizeof psi_text, z_text,
                                          sizeof z_text) == TARVIK_ERROR_DIGITS,
              "%d digits, unchecked", bad_digits[i]);
        CHECK(tarvik_number_text(1.5, bad_digits[i], psi_text, sizeof psi_text) == TARVIK_ERROR_DIGITS,
              "number text of %d digits", bad_digits[i]);
    }

    /* Buffers: a text needs its length and one for the NUL. psi(45) is "44.808153808239148" and
     * z(45) "179891848397839.56" to 17 digits, 18 characters each. */
    {
        char small[19];
        CHECK(tarvik_zone_texts(bessel, 45, 17, small, 19, z_text, sizeof z_text) == TARVIK_OK &&
                  strcmp(small, "44.808153808239148") == 0,
              "psi in 19 bytes: %s", small);
        CHECK(tarvik_zone_texts(bessel, 45, 17, small, 18, z_text, sizeof z_text) == TARVIK_ERROR_BUFFER_TOO_SMALL &&
                  small[0] == '\0' && z_text[0] == '\0',
              "psi in 18 bytes");
        CHECK(tarvik_zone_texts(bessel, 45, 17, psi_text, sizeof psi_text, small, 18) ==
                  TARVIK_ERROR_BUFFER_TOO_SMALL && psi_text[0] == '\0' && small[0] == '\0',
              "z in 18 bytes");
        CHECK(tarvik_zone_texts(bessel, 45, 17, psi_text, 0, z_text, sizeof z_text) == TARVIK_ERROR_BUFFER_TOO_SMALL,
              "psi in no bytes");
        CHECK(tarvik_number_text(-1.2345678901234567e-308, 17, small, 19) == TARVIK_ERROR_BUFFER_TOO_SMALL &&
                  small[0] == '\0',
              "the longest number text in 19 bytes");
        CHECK(tarvik_number_text(-1.2345678901234567e-308, 17, psi_text, 25) == TARVIK_OK &&
                  strcmp(psi_text, "-1.2345678901234567E-308") == 0,
              "the longest number text: %s", psi_text);
    }

    /* An ellipsoid far larger than the Earth: its z is beyond the doubles. */
    {
        tarvik_ellipsoid *huge = NULL;
        CHECK(tarvik_ellipsoid_new("1e200", "1/298", &huge) == TARVIK_OK, "a = 1e200 m");
        if (huge) {
            CHECK(tarvik_zone(huge, 45, &psi, &z) == TARVIK_ERROR_OVERFLOW && isnan(psi) && isnan(z),
                  "z beyond the doubles gives %g", z);
            CHECK(tarvik_zone_texts(huge, 45, 15, psi_text, sizeof psi_text, z_text, sizeof z_text) ==
                      TARVIK_ERROR_OVERFLOW && psi_text[0] == '\0',
                  "z's text beyond the doubles");
            tarvik_ellipsoid_free(huge);
        }
    }

    /* Every status has its own sentence; a value that is none has one too. */
    {
        int s, t;
        for (s = TARVIK_OK; s <= TARVIK_ERROR_INTERNAL; ++s) {
            const char *text = tarvik_status_text((tarvik_status)s);
            CHECK(text != NULL && text[0] != '\0', "status %d has no text", s);
            for (t = TARVIK_OK; t < s; ++t) CHECK(strcmp(text, tarvik_status_text((tarvik_status)t)) != 0, "%d = %d", s, t);
        }
        CHECK(strcmp(tarvik_status_text((tarvik_status)99), tarvik_status_text(TARVIK_ERROR_INTERNAL)) != 0,
              "a value that is no status");
    }
    CHECK(strcmp(tarvik_version(), TARVIK_PROJECT_VERSION) == 0 && strcmp(TARVIK_VERSION_STRING, TARVIK_PROJECT_VERSION) == 0,
          "version %s, header %s, project %s", tarvik_version(), TARVIK_VERSION_STRING, TARVIK_PROJECT_VERSION);
}

#ifdef TARVIK_TEST_ALLOCATION
/* A failed allocation: glibc lets a program bring its own malloc, and this one fails while asked. */
extern void *__libc_malloc(size_t);
extern void *__libc_calloc(size_t, size_t);
extern void *__libc_realloc(void *, size_t);
extern void __libc_free(void *);
static volatile int allocations_fail;
void *malloc(size_t size) { return allocations_fail ? NULL : __libc_malloc(size); }
void *calloc(size_t count, size_t size) { return allocations_fail ? NULL : __libc_calloc(count, size); }
void *realloc(void *p, size_t size) { return allocations_fail ? NULL : __libc_realloc(p, size); }
void free(void *p) { __libc_free(p); }

static void test_no_memory(void) {
    tarvik_ellipsoid *e = (tarvik_ellipsoid *)&e;
    tarvik_status status;
    allocations_fail = 1;
    status = tarvik_ellipsoid_named("wgs84", &e);
    allocations_fail = 0;
    CHECK(status == TARVIK_ERROR_NO_MEMORY && e == NULL, "a failed allocation gives status %d", status);
}
#endif

/* ---- The caller's floating-point environment: rounding mode, flags and traps as they were. ---- */
static void test_environment(const tarvik_ellipsoid *bessel) {
    static const int modes[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
    static const int flag_sets[] = {0, FE_ALL_EXCEPT, FE_INEXACT | FE_UNDERFLOW, FE_INVALID | FE_DIVBYZERO};
    double psi0, z0, psi, z;
    char psi0_text[TARVIK_TEXT_SIZE], z0_text[TARVIK_TEXT_SIZE], psi_text[TARVIK_TEXT_SIZE], z_text[TARVIK_TEXT_SIZE];
    tarvik_ellipsoid *huge = NULL;
    size_t m, s;
    tarvik_zone(bessel, 52.5, &psi0, &z0);
    tarvik_zone_texts(bessel, 52.5, 15, psi0_text, sizeof psi0_text, z0_text, sizeof z0_text);
    tarvik_ellipsoid_new("1e200", "1/298", &huge);
    for (m = 0; m < sizeof modes / sizeof modes[0]; ++m) {
        for (s = 0; s < sizeof flag_sets / sizeof flag_sets[0]; ++s) {
            tarvik_status zone_status, texts_status, overflow_status, nan_status;
            double ignored;
            int flags, mode;
            fesetround(modes[m]);
            feclearexcept(FE_ALL_EXCEPT);
            feraiseexcept(flag_sets[s]);
            zone_status = tarvik_zone(bessel, 52.5, &psi, &z);
            texts_status = tarvik_zone_texts(bessel, 52.5, 15, psi_text, sizeof psi_text, z_text, sizeof z_text);
            overflow_status = tarvik_zone(huge, 45, &ignored, &ignored); /* raises overflow inside */
            nan_status = tarvik_zone_unchecked(bessel, nan(""), &ignored, &ignored);
            flags = fetestexcept(FE_ALL_EXCEPT);
            mode = fegetround();
            fesetround(FE_TONEAREST);
            feclearexcept(FE_ALL_EXCEPT);
            CHECK(flags == flag_sets[s] && mode == modes[m], "mode %d, flags %#x: after the calls mode %d, flags %#x",
                  modes[m], (unsigned)flag_sets[s], mode, (unsigned)flags);
            CHECK(zone_status == TARVIK_OK && texts_status == TARVIK_OK && same_bits(psi, psi0) && same_bits(z, z0) &&
                      strcmp(psi_text, psi0_text) == 0 && strcmp(z_text, z0_text) == 0,
                  "mode %d: other results %.17g %.17g %s %s", modes[m], psi, z, psi_text, z_text);
            CHECK(overflow_status == TARVIK_ERROR_OVERFLOW && nan_status == TARVIK_ERROR_NOT_A_NUMBER,
                  "mode %d: statuses %d %d", modes[m], overflow_status, nan_status);
        }
    }
#ifdef TEST_SSE_CONTROL
    /* A caller built with -ffast-math, whose start-up sets flush-to-zero and denormals-are-zero: a
     * subnormal latitude is still no zero to the library, and the caller's bits stay set. */
    {
        const unsigned fast_math = 0x8040; /* FTZ | DAZ */
        const double tiny = 4.9406564584124654e-320;
        double tiny_psi0, tiny_z0;
        unsigned after;
        tarvik_status status;
        tarvik_zone(bessel, tiny, &tiny_psi0, &tiny_z0);
        _mm_setcsr(_mm_getcsr() | fast_math);
        status = tarvik_zone(bessel, tiny, &psi, &z);
        after = _mm_getcsr();
        _mm_setcsr(after & ~fast_math);
        CHECK((after & fast_math) == fast_math, "MXCSR %#x after the call", after);
        CHECK(status == TARVIK_OK && tiny_psi0 != 0 && same_bits(psi, tiny_psi0) && same_bits(z, tiny_z0),
              "flush-to-zero: psi %.17g z %.17g, %.17g %.17g without", psi, z, tiny_psi0, tiny_z0);
    }
#endif
#if defined(_WIN32) && (defined(__x86_64__) || defined(__i386__))
    /* A caller whose x87 unit rounds to 53 bits, as Microsoft's run-time sets it: mingw-w64's
     * library computes some functions in that unit, and the library's results must not follow the
     * caller's precision, which is the caller's again after the call. (The control word is set
     * directly: mingw-w64's fesetenv(FE_PC53_ENV) leaves it.) */
    {
        enum { count = 400 };
        const unsigned short precision53 = 0x27f;
        unsigned short control, before;
        int i, differing = 0;
        __asm__ volatile("fnstcw %0" : "=m"(before));
        for (i = 0; i < count; ++i) {
            const double phi = i * (90.0 / count) + 0.123456789;
            double psi_default, z_default;
            tarvik_zone(bessel, phi, &psi_default, &z_default);
            __asm__ volatile("fldcw %0" : : "m"(precision53));
            tarvik_zone(bessel, phi, &psi, &z);
            __asm__ volatile("fnstcw %0" : "=m"(control));
            __asm__ volatile("fldcw %0" : : "m"(before));
            differing += !same_bits(psi, psi_default) || !same_bits(z, z_default);
            if (i == 0) CHECK(control == precision53, "x87 control word %#x after the call", control);
        }
        CHECK(differing == 0, "%d of %d latitudes differ with the x87 unit at 53 bits", differing, count);
    }
#endif
#if defined(__GLIBC__)
    /* A caller that traps on every exception but underflow: the library's own roundings and its
     * overflow must stop nothing, and the traps are the caller's again after the calls. */
    {
        const int traps = FE_INEXACT | FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
        tarvik_status zone_status, overflow_status;
        double ignored;
        int after;
        feclearexcept(FE_ALL_EXCEPT);
        feenableexcept(traps);
        zone_status = tarvik_zone(bessel, 52.5, &psi, &z);
        overflow_status = tarvik_zone(huge, 45, &ignored, &ignored);
        after = fegetexcept();
        fedisableexcept(FE_ALL_EXCEPT);
        CHECK(after == traps, "traps %#x after the calls, %#x before", (unsigned)after, (unsigned)traps);
        CHECK(zone_status == TARVIK_OK && same_bits(psi, psi0) && same_bits(z, z0), "results under traps");
        CHECK(overflow_status == TARVIK_ERROR_OVERFLOW, "overflow under traps: %d", overflow_status);
    }
#endif
    tarvik_ellipsoid_free(huge);
}

/* ---- Four threads at once on the same handles, each in a rounding mode of its own, give the
 * bits and texts of one thread alone. ---- */
enum { thread_count = 4, thread_latitudes = 600 };
struct thread_results {
    int mode;
    tarvik_ellipsoid *const *ellipsoids;
    double psi[ellipsoid_count][thread_latitudes];
    double z[ellipsoid_count][thread_latitudes];
    char texts[ellipsoid_count][thread_latitudes][2][TARVIK_TEXT_SIZE];
    int statuses;
};

/* Taken in the main thread, before any thread sets its rounding mode. */
static double thread_latitudes_deg[thread_latitudes];

static void *compute(void *argument) {
    struct thread_results *r = argument;
    int k, i;
    fesetround(r->mode);
    for (k = 0; k < ellipsoid_count; ++k) {
        for (i = 0; i < thread_latitudes; ++i) {
            const double phi = thread_latitudes_deg[i];
            r->statuses |= tarvik_zone(r->ellipsoids[k], phi, &r->psi[k][i], &r->z[k][i]);
            r->statuses |= tarvik_zone_texts(r->ellipsoids[k], phi, 1 + i % 17, r->texts[k][i][0], TARVIK_TEXT_SIZE,
                                             r->texts[k][i][1], TARVIK_TEXT_SIZE);
        }
    }
    fesetround(FE_TONEAREST);
    return NULL;
}

static void test_threads(tarvik_ellipsoid *const *ellipsoids) {
    static struct thread_results alone, together[thread_count];
    static const int modes[thread_count] = {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO, FE_TONEAREST};
    pthread_t threads[thread_count];
    int t, k, i;
    for (i = 0; i < thread_latitudes; ++i) thread_latitudes_deg[i] = -90.0 + i * (180.0 / (thread_latitudes - 1)) * 0.9999999;
    alone.mode = FE_TONEAREST;
    alone.ellipsoids = ellipsoids;
    compute(&alone);
    CHECK(alone.statuses == TARVIK_OK, "statuses %d alone", alone.statuses);
    for (t = 0; t < thread_count; ++t) {
        together[t].mode = modes[t];
        together[t].ellipsoids = ellipsoids;
        CHECK(pthread_create(&threads[t], NULL, compute, &together[t]) == 0, "thread %d not started", t);
    }
    for (t = 0; t < thread_count; ++t) pthread_join(threads[t], NULL);
    for (t = 0; t < thread_count; ++t) {
        int differing = 0;
        for (k = 0; k < ellipsoid_count; ++k) {
            for (i = 0; i < thread_latitudes; ++i) {
                differing += !same_bits(alone.psi[k][i], together[t].psi[k][i]) ||
                             !same_bits(alone.z[k][i], together[t].z[k][i]) ||
                             strcmp(alone.texts[k][i][0], together[t].texts[k][i][0]) != 0 ||
                             strcmp(alone.texts[k][i][1], together[t].texts[k][i][1]) != 0;
            }
        }
        CHECK(together[t].statuses == TARVIK_OK && differing == 0, "thread %d: statuses %d, %d results differ", t,
              together[t].statuses, differing);
    }
}

/* ---- Against tarvik-zone's output. ---- */
static const int compared_digits[] = {17, 1, 2, 9, 15, 16};

/* Reads a line without its end (LF or CR LF); 0 at the end of the file. */
static int read_line(FILE *file, char *line, size_t size) {
    size_t n;
    if (!fgets(line, (int)size, file)) return 0;
    n = strlen(line);
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) line[--n] = '\0';
    return 1;
}

/* The three tab-separated fields of a line of tarvik-zone's output. */
static int split(char *line, char **fields) {
    int count = 1;
    char *p;
    fields[0] = line;
    for (p = line; *p && count < 3; ++p) {
        if (*p == '\t') {
            *p = '\0';
            fields[count++] = p + 1;
        }
    }
    return count == 3 && strchr(fields[2], '\t') == NULL;
}

static FILE *open_in(const char *dir, const char *name) {
    char path[4096];
    FILE *file;
    snprintf(path, sizeof path, "%s/%s", dir, name);
    file = fopen(path, "r");
    if (!file) {
        fprintf(stderr, "FAIL: cannot read %s\n", path);
        exit(1);
    }
    return file;
}

static int compare(const char *dir) {
    int k;
    size_t d;
    long compared = 0;
    for (k = 0; k < ellipsoid_count; ++k) {
        tarvik_ellipsoid *e = make(&ellipsoid_cases[k]);
        for (d = 0; d < sizeof compared_digits / sizeof compared_digits[0]; ++d) {
            const int digits = compared_digits[d];
            char name[64], latitude[256], line[256];
            FILE *latitudes = open_in(dir, "lat.txt"), *zone;
            long number = 0;
            snprintf(name, sizeof name, "%s-%d.txt", ellipsoid_cases[k].key, digits);
            zone = open_in(dir, name);
            while (read_line(latitudes, latitude, sizeof latitude)) {
                char *fields[3], psi_text[TARVIK_TEXT_SIZE], z_text[TARVIK_TEXT_SIZE];
                const double phi = strtod(latitude, NULL);
                tarvik_status status;
                ++number;
                if (!read_line(zone, line, sizeof line) || !split(line, fields)) {
                    fprintf(stderr, "FAIL: %s line %ld is no result\n", name, number);
                    ++failures;
                    break;
                }
                status = tarvik_zone_texts(e, phi, digits, psi_text, sizeof psi_text, z_text, sizeof z_text);
                CHECK(status == TARVIK_OK && strcmp(psi_text, fields[1]) == 0 && strcmp(z_text, fields[2]) == 0,
                      "%s line %ld, phi %s: the library gives %s %s (status %d), tarvik-zone %s %s", name, number,
                      latitude, psi_text, z_text, status, fields[1], fields[2]);
                if (digits == 17) {
                    /* 17 digits tell every double apart: the latitude as read here is tarvik-zone's,
                     * and the doubles of the library are the bits of tarvik-zone's texts, in both
                     * forms. */
                    char phi_text[TARVIK_TEXT_SIZE];
                    double psi, z, psi_unchecked, z_unchecked;
                    tarvik_number_text(phi, 17, phi_text, sizeof phi_text);
                    CHECK(strcmp(phi_text, fields[0]) == 0, "%s line %ld: read %s as %s, tarvik-zone as %s", name,
                          number, latitude, phi_text, fields[0]);
                    status = tarvik_zone(e, phi, &psi, &z);
                    CHECK(status == TARVIK_OK && tarvik_zone_unchecked(e, phi, &psi_unchecked, &z_unchecked) == TARVIK_OK &&
                              same_bits(psi, psi_unchecked) && same_bits(z, z_unchecked),
                          "%s line %ld: status %d, or the unchecked call differs", name, number, status);
                    tarvik_number_text(psi, 17, psi_text, sizeof psi_text);
                    tarvik_number_text(z, 17, z_text, sizeof z_text);
                    CHECK(strcmp(psi_text, fields[1]) == 0 && strcmp(z_text, fields[2]) == 0,
                          "%s line %ld, phi %s: the library's doubles %s %s, tarvik-zone's %s %s", name, number,
                          latitude, psi_text, z_text, fields[1], fields[2]);
                }
                ++compared;
            }
            CHECK(!read_line(zone, line, sizeof line), "%s has more lines than lat.txt", name);
            CHECK(number > 0, "lat.txt is empty");
            fclose(latitudes);
            fclose(zone);
        }
        tarvik_ellipsoid_free(e);
    }
    if (failures == 0) printf("%ld results the same as tarvik-zone's\n", compared);
    return failures ? 1 : 0;
}

int main(int argc, char **argv) {
    if (argc == 3 && strcmp(argv[1], "compare") == 0) return compare(argv[2]);
    if (argc == 2 && strcmp(argv[1], "api") == 0) {
        tarvik_ellipsoid *ellipsoids[ellipsoid_count];
        int k;
        for (k = 0; k < ellipsoid_count; ++k) ellipsoids[k] = make(&ellipsoid_cases[k]);
        test_reference_rows(ellipsoids[0]);
        test_guide_values(ellipsoids[0]);
        test_statuses(ellipsoids[0]);
#ifdef TARVIK_TEST_ALLOCATION
        test_no_memory();
#endif
        test_environment(ellipsoids[0]);
        test_threads(ellipsoids);
        for (k = 0; k < ellipsoid_count; ++k) tarvik_ellipsoid_free(ellipsoids[k]);
        if (failures == 0) printf("the C interface as documented\n");
        return failures ? 1 : 0;
    }
    fprintf(stderr, "usage: %s api | compare DIR\n", argv[0]);
    return 2;
}
