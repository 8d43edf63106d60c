/* libtarvik through its C interface, as a C program uses it.
 *   capi_test api        the published reference rows, every failure's status, the caller's
 *                        floating-point environment kept, four threads on shared handles
 *   capi_test compare DIR
 *                        the results against tarvik-zone's: DIR holds lat.txt (one latitude a line,
 *                        17 significant digits) and, for each ellipsoid KEY and count of digits N,
 *                        KEY-N.txt, tarvik-zone --digits N's output for lat.txt; and for each derived
 *                        quantity Q of derived_quantities, KEY-N-Q.txt, its output for Q's input file
 *                        (tests/capi/same_bits.sh)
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
/* Set only when xmmintrin.h is there, and so _mm_getcsr and _mm_setcsr; the flush-to-zero part of
   test_environment is compiled under this macro and left out elsewhere. */
#define TEST_SSE_CONTROL 1
#endif

#include "tarvik.h"

/* Counts what went wrong, for the exit status and for the closing line that is printed only at 0.
   It has no lock: compute, which runs in several threads, must not use CHECK and gathers its
   statuses in its own struct instead. */
static int failures;

/* The condition is evaluated once, and the message's arguments only after it and only if it fails,
   so a message can print values that the calls in the condition have just written. A failure is
   counted and the test goes on. The do/while makes it one statement, as "if (i == 0) CHECK(...);"
   needs. The first argument after the condition must be the format. */
#define CHECK(condition, ...)                                      \
    do {                                                           \
        if (!(condition)) {                                        \
            fprintf(stderr, "FAIL (line %d): ", __LINE__);         \
            fprintf(stderr, __VA_ARGS__);                          \
            fputc('\n', stderr);                                   \
            ++failures;                                            \
        }                                                          \
    } while (0)

/* Stricter than ==: 0 and -0 differ here, though == takes them as equal, and a NaN equals another
   with the same bits, though == never does. */
static int same_bits(double x, double y) { return memcmp(&x, &y, sizeof x) == 0; }

/* The ellipsoids that are compared with tarvik-zone, by the keys of same_bits.sh; "custom" is the
 * International 1924 ellipsoid given as a and 1/f. */
struct ellipsoid_case {
    /* The KEY in the names of the files that compare opens, "bessel-17.txt" for instance, and the
       name in make's failure message. */
    const char *key;
    const char *name; /* NULL: by a and f */
    /* The texts of a and f go to tarvik_ellipsoid_new as they stand, without a detour through a
       double. Both are NULL where a name is given, since make then looks at the name alone. */
    const char *a;
    const char *f;
};
/* The order counts. main hands entry 0, Bessel's, to the tests that take one ellipsoid, and the
   second loop of compare steps by 3 to reach entries 0 and 3, Bessel's and the custom one. An
   entry put in between changes which ellipsoids these are. */
static const struct ellipsoid_case ellipsoid_cases[] = {
    {"bessel", "bessel", NULL, NULL},
    {"grs80", "grs80", NULL, NULL},
    {"wgs84", "wgs84", NULL, NULL},
    {"custom", NULL, "6378388", "1/297"},
};
/* An enum constant and not a const int, because C takes only the former as the size of the arrays
   in struct thread_results. */
enum { ellipsoid_count = sizeof ellipsoid_cases / sizeof ellipsoid_cases[0] };

/* Returns a handle that the caller must free with tarvik_ellipsoid_free. A failure ends the
   program with 1 at once instead of being counted, as no later test could run without the
   ellipsoid; a NULL handle counts as a failure even when the status is TARVIK_OK. */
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
    /* In degrees, like each latitude in these tests. */
    double phi;
    const char *psi;
    const char *z;
};
/* Beyond the poles the rows return to values within them: 135 has the texts of -45, and 270 those
   of 90. The row 180 is not "0" but a tiny negative number, so the expected texts there hang on
   the last bits of the computation. */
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

/* Each row goes through the unchecked text call first, which takes any finite latitude; the
   checked calls must then give the same bits up to the poles and refuse the row beyond them. */
static void test_reference_rows(const tarvik_ellipsoid *bessel) {
    size_t i;
    for (i = 0; i < sizeof reference_rows / sizeof reference_rows[0]; ++i) {
        const struct reference_row *row = &reference_rows[i];
        char psi[TARVIK_TEXT_SIZE], z[TARVIK_TEXT_SIZE];
        double psi_deg, z_m2;
        /* Ten digits, to match the rounding of the table; the texts are compared character by
           character, so another count of digits would fail rows such as 30. */
        tarvik_status status = tarvik_zone_texts_unchecked(bessel, row->phi, 10, psi, sizeof psi, z, sizeof z);
        CHECK(status == TARVIK_OK && strcmp(psi, row->psi) == 0 && strcmp(z, row->z) == 0,
              "phi %g: status %d, psi %s z %s, expected %s %s", row->phi, status, psi, z, row->psi, row->z);
        /* The checked calls take the rows within the poles alike and refuse the others. */
        status = tarvik_zone(bessel, row->phi, &psi_deg, &z_m2);
        /* The poles belong to the latitudes, so the row 90 takes this branch and the rows 100 to
           270 the other. */
        if (fabs(row->phi) <= 90) {
            double unchecked_psi, unchecked_z;
            /* The order within the condition matters: && runs left to right, so the unchecked call
               has filled its two doubles before same_bits reads them, and they are not read if
               that call fails. */
            CHECK(tarvik_zone_unchecked(bessel, row->phi, &unchecked_psi, &unchecked_z) == TARVIK_OK &&
                      status == TARVIK_OK && same_bits(psi_deg, unchecked_psi) && same_bits(z_m2, unchecked_z),
                  "phi %g: checked and unchecked differ", row->phi);
        } else {
            /* A refused latitude must give NaN as well as a status, so that a caller who ignores
               the status cannot take an old number for a result. */
            CHECK(status == TARVIK_ERROR_BEYOND_POLES && isnan(psi_deg) && isnan(z_m2),
                  "phi %g: the checked call gives status %d", row->phi, status);
            /* Both buffers still hold the unchecked call's texts from above, so finding them empty
               shows that the refusing call itself cleared them. */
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
    /* An exact comparison is meant: 17 significant digits single out one double, so the literal
       here is that very double and a result one bit away fails. */
    CHECK(tarvik_zone(bessel, 45, &psi, &z) == TARVIK_OK && psi == 44.808153808239148, "psi(45) = %.17g", psi);
    CHECK(tarvik_zone_texts(bessel, 45, 17, psi_text, sizeof psi_text, z_text, sizeof z_text) == TARVIK_OK &&
              strcmp(psi_text, "44.808153808239148") == 0,
          "psi(45) to 17 digits: %s", psi_text);
    /* Between 2^47 and 2^48 the doubles are 1/32 apart, so the literal ...512.305 is read as
       ...512.3125, the nearest one, and z must be exactly that. */
    CHECK(tarvik_zone(bessel, 52.5, &psi, &z) == TARVIK_OK && z == 201950198275512.305, "z(52.5) = %.17g", z);
    /* z has 15 digits before the point here, so 15 digits use them up and the text ends without a
       point or a fraction. */
    CHECK(tarvik_zone_texts(bessel, 52.5, 15, psi_text, sizeof psi_text, z_text, sizeof z_text) == TARVIK_OK &&
              strcmp(z_text, "201950198275512") == 0 && strcmp(psi_text, "52.3145300315623") == 0,
          "z(52.5) to 15 digits: %s %s", psi_text, z_text);
    /* Two more digits than above reach two places behind the point: 15 + 2 = 17. */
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
    /* The sign of the zero must come through in the text as well; digits that would only be zeros
       are not written, so 3 digits still give "-0" and not "-0.00". */
    CHECK(tarvik_zone_texts(bessel, -0.0, 3, psi_text, sizeof psi_text, z_text, sizeof z_text) == TARVIK_OK &&
              strcmp(psi_text, "-0") == 0 && strcmp(z_text, "-0") == 0,
          "phi -0 gives the texts %s %s", psi_text, z_text);
}

/* ---- Every failure, each with its status and no number left behind. ---- */
static void test_statuses(const tarvik_ellipsoid *bessel) {
    /* Texts that must be refused: a not above 0, f not strictly between 0 and 1 (also as 1/1 = 1
       or 1/0.5 = 2), empty or half-written fractions, and numbers with blanks or letters around
       them. Several of them strtod alone would accept, such as the leading blank, "inf", "nan" and
       the hexadecimal "0x1p-8", so a library that leaned on strtod without further checks fails
       here. */
    static const struct {
        const char *a, *f;
    } not_ellipsoids[] = {
        {"0", "1/298"}, {"-6378137", "1/298"}, {"6378137", "0"}, {"6378137", "1"}, {"6378137", "-0.003"},
        {"6378137", "1.5"}, {"6378137", "1/1"}, {"6378137", "1/0.5"}, {"6378137", "1/-298"}, {"6378137", "1/"},
        {"6378137", ""}, {"", "1/298"}, {"abc", "1/298"}, {" 6378137", "1/298"}, {"6378137 ", "1/298"},
        {"6378137x", "1/298"}, {"1e400", "1/298"}, {"inf", "1/298"}, {"nan", "1/298"}, {"6378137", "1/inf"},
        {"6378137", "1/nan"}, {"6378137", "0x1p-8"}, {"6378137", "1/298,25"},
    };
    /* Names are matched exactly: a capital letter or a trailing blank makes "bessel" or "wgs84"
       unknown. */
    static const char *const unknown_names[] = {"", "Bessel", "BESSEL", "clarke1866", "wgs84 ", "wgs72"};
    /* Doubles near 90 are 2^-46, about 1.4E-14, apart, so 90.00000000000001 is read as the very
       next one above 90. The first two entries thus test the limit at its tightest. */
    static const double beyond_poles[] = {90.00000000000001, -90.00000000000001, 180, -1e300};
    /* 0 and 18 lie just outside the range 1 to 17 on either side. */
    static const int bad_digits[] = {0, -1, 18, 1000};
    tarvik_ellipsoid *e = (tarvik_ellipsoid *)&e; /* a value the failures must set to NULL */
    /* These start as an ordinary number and a non-empty text, so a later NaN or empty text must
       have been written by the library. */
    double psi = 1, z = 1;
    char psi_text[TARVIK_TEXT_SIZE] = "x", z_text[TARVIK_TEXT_SIZE] = "x";
    size_t i;

    for (i = 0; i < sizeof not_ellipsoids / sizeof not_ellipsoids[0]; ++i) {
        /* Set again in each pass: the refusal before left NULL in e, and without this line e ==
           NULL would hold even if the next call wrote nothing. */
        e = (tarvik_ellipsoid *)&e;
        CHECK(tarvik_ellipsoid_new(not_ellipsoids[i].a, not_ellipsoids[i].f, &e) == TARVIK_ERROR_BAD_ELLIPSOID &&
                  e == NULL,
              "a \"%s\", f \"%s\" is taken for an ellipsoid", not_ellipsoids[i].a, not_ellipsoids[i].f);
    }
    for (i = 0; i < sizeof unknown_names / sizeof unknown_names[0]; ++i) {
        /* As in the loop above, a handle that is not NULL before each call, so that the NULL after
           it is the library's doing. */
        e = (tarvik_ellipsoid *)&e;
        CHECK(tarvik_ellipsoid_named(unknown_names[i], &e) == TARVIK_ERROR_UNKNOWN_NAME && e == NULL,
              "the name \"%s\" is taken", unknown_names[i]);
    }
    /* The forms of f that the definitions take. */
    CHECK(tarvik_ellipsoid_new("6378137", "0.0033528106647474805", &e) == TARVIK_OK && e != NULL, "f as a decimal");
    tarvik_ellipsoid_free(e);
    CHECK(tarvik_ellipsoid_new("6.378137e6", "1/2.98257223563E2", &e) == TARVIK_OK && e != NULL, "exponents");
    tarvik_ellipsoid_free(e);
    /* Nothing to compare: the check is that freeing NULL returns, as it does with free. */
    tarvik_ellipsoid_free(NULL);

    /* Null pointers. */
    CHECK(tarvik_ellipsoid_new(NULL, "1/298", &e) == TARVIK_ERROR_NULL_POINTER && e == NULL, "a NULL");
    CHECK(tarvik_ellipsoid_new("6378137", NULL, &e) == TARVIK_ERROR_NULL_POINTER && e == NULL, "f NULL");
    /* With no place for the handle there is only the status to look at. */
    CHECK(tarvik_ellipsoid_new("6378137", "1/298", NULL) == TARVIK_ERROR_NULL_POINTER, "handle NULL");
    CHECK(tarvik_ellipsoid_named(NULL, &e) == TARVIK_ERROR_NULL_POINTER && e == NULL, "name NULL");
    CHECK(tarvik_ellipsoid_named("bessel", NULL) == TARVIK_ERROR_NULL_POINTER, "named handle NULL");
    CHECK(tarvik_zone(NULL, 45, &psi, &z) == TARVIK_ERROR_NULL_POINTER && isnan(psi) && isnan(z), "zone NULL");
    /* When one of the two results has nowhere to go, the other is still set to NaN, so half a
       result is never left behind; the next check does the same with the roles exchanged. */
    CHECK(tarvik_zone_unchecked(bessel, 45, NULL, &z) == TARVIK_ERROR_NULL_POINTER && isnan(z), "psi NULL");
    CHECK(tarvik_zone(bessel, 45, &psi, NULL) == TARVIK_ERROR_NULL_POINTER && isnan(psi), "z NULL");
    CHECK(tarvik_zone_texts(NULL, 45, 15, psi_text, sizeof psi_text, z_text, sizeof z_text) ==
              TARVIK_ERROR_NULL_POINTER && psi_text[0] == '\0' && z_text[0] == '\0',
          "texts NULL");
    /* The size is 0 as well, and the status must name the pointer and not the buffer's size: a
       NULL buffer is reported ahead of one that is too small. */
    CHECK(tarvik_zone_texts_unchecked(bessel, 45, 15, NULL, 0, z_text, sizeof z_text) == TARVIK_ERROR_NULL_POINTER,
          "psi text NULL");
    CHECK(tarvik_zone_texts(bessel, 45, 15, psi_text, sizeof psi_text, NULL, 0) == TARVIK_ERROR_NULL_POINTER,
          "z text NULL");
    /* Here the size, 10, would do for "1.5", so the pointer alone is the reason for the refusal. */
    CHECK(tarvik_number_text(1.5, 3, NULL, 10) == TARVIK_ERROR_NULL_POINTER, "number text NULL");

    /* Latitudes that are none: NaN and infinities in both forms, beyond the poles in the checked
     * one; the poles themselves are latitudes. */
    {
        const double nan_value = nan(""), infinity = HUGE_VAL;
        int unchecked;
        /* The checked and the unchecked calls have the same signatures, so one body tests both
           through the two pointers: 0 is the checked form, 1 the unchecked one. "Unchecked" drops
           only the limit at the poles; NaN and infinities are refused in either. */
        for (unchecked = 0; unchecked <= 1; ++unchecked) {
            tarvik_status (*zone)(const tarvik_ellipsoid *, double, double *, double *) =
                unchecked ? tarvik_zone_unchecked : tarvik_zone;
            tarvik_status (*texts)(const tarvik_ellipsoid *, double, int, char *, size_t, char *, size_t) =
                unchecked ? tarvik_zone_texts_unchecked : tarvik_zone_texts;
            CHECK(zone(bessel, nan_value, &psi, &z) == TARVIK_ERROR_NOT_A_NUMBER && isnan(psi) && isnan(z),
                  "NaN (unchecked %d)", unchecked);
            /* The sign bit of a NaN must not matter, so both signs are tried. */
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
            /* Exactly 90 is asked for, with ==: at the pole the result may not be off by even one
               bit. The south pole below is tested in the same way. */
            CHECK(zone(bessel, 90, &psi, &z) == TARVIK_OK && psi == 90, "the north pole (unchecked %d)", unchecked);
            CHECK(zone(bessel, -90, &psi, &z) == TARVIK_OK && psi == -90, "the south pole (unchecked %d)", unchecked);
        }
        CHECK(tarvik_number_text(nan_value, 5, psi_text, sizeof psi_text) == TARVIK_ERROR_NOT_A_NUMBER &&
                  psi_text[0] == '\0',
              "number text of NaN");
        CHECK(tarvik_number_text(-infinity, 5, psi_text, sizeof psi_text) == TARVIK_ERROR_INFINITE,
              "number text of an infinity");
    }
    /* Each value is refused by the checked call and taken by the unchecked one, whose psi must
       still come back within -90 to 90, even for -1e300. */
    for (i = 0; i < sizeof beyond_poles / sizeof beyond_poles[0]; ++i) {
        CHECK(tarvik_zone(bessel, beyond_poles[i], &psi, &z) == TARVIK_ERROR_BEYOND_POLES && isnan(psi) && isnan(z),
              "%.17g is taken as a latitude", beyond_poles[i]);
        CHECK(tarvik_zone_unchecked(bessel, beyond_poles[i], &psi, &z) == TARVIK_OK && fabs(psi) <= 90,
              "%.17g is refused by the unchecked call", beyond_poles[i]);
    }

    /* Digits: 1 to 17. */
    for (i = 0; i < sizeof bad_digits / sizeof bad_digits[0]; ++i) {
        /* 45 is a good latitude and the buffers are large enough, so only the count of digits can
           be at fault. */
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
        /* 18 characters and the NUL fill these 19 bytes exactly; the calls below then name 18 as
           the size, one too few. */
        char small[19];
        CHECK(tarvik_zone_texts(bessel, 45, 17, small, 19, z_text, sizeof z_text) == TARVIK_OK &&
                  strcmp(small, "44.808153808239148") == 0,
              "psi in 19 bytes: %s", small);
        /* z's buffer would have room here, yet it must be empty too: a call gives both texts or
           neither. The next check has z's buffer as the small one. */
        CHECK(tarvik_zone_texts(bessel, 45, 17, small, 18, z_text, sizeof z_text) == TARVIK_ERROR_BUFFER_TOO_SMALL &&
                  small[0] == '\0' && z_text[0] == '\0',
              "psi in 18 bytes");
        CHECK(tarvik_zone_texts(bessel, 45, 17, psi_text, sizeof psi_text, small, 18) ==
                  TARVIK_ERROR_BUFFER_TOO_SMALL && psi_text[0] == '\0' && small[0] == '\0',
              "z in 18 bytes");
        /* With a size of 0 there is no byte even for a NUL, so only the status is looked at and
           not the buffer. */
        CHECK(tarvik_zone_texts(bessel, 45, 17, psi_text, 0, z_text, sizeof z_text) == TARVIK_ERROR_BUFFER_TOO_SMALL,
              "psi in no bytes");
        /* The sign, one digit, the point, 16 digits and "E-308" make 1 + 1 + 1 + 16 + 5 = 24
           characters, so 19 bytes are too few and the 25 bytes of the next check just enough. */
        CHECK(tarvik_number_text(-1.2345678901234567e-308, 17, small, 19) == TARVIK_ERROR_BUFFER_TOO_SMALL &&
                  small[0] == '\0',
              "the longest number text in 19 bytes");
        CHECK(tarvik_number_text(-1.2345678901234567e-308, 17, psi_text, 25) == TARVIK_OK &&
                  strcmp(psi_text, "-1.2345678901234567E-308") == 0,
              "the longest number text: %s", psi_text);
    }

    /* An ellipsoid far larger than the Earth: its z is beyond the doubles. */
    {
        /* a itself is a double and the ellipsoid is made without complaint; only the area, which
           grows with a squared, about 1e400, is past the largest double, about 1.8e308. The
           overflow has to be reported by the calls that compute it. */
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
        /* Runs over the statuses as consecutive numbers with TARVIK_OK first and
           TARVIK_ERROR_INTERNAL last; a status placed after the latter would not be tested. Each
           text is compared with those of the lower numbers, so each pair is compared once. */
        for (s = TARVIK_OK; s <= TARVIK_ERROR_INTERNAL; ++s) {
            const char *text = tarvik_status_text((tarvik_status)s);
            CHECK(text != NULL && text[0] != '\0', "status %d has no text", s);
            for (t = TARVIK_OK; t < s; ++t) CHECK(strcmp(text, tarvik_status_text((tarvik_status)t)) != 0, "%d = %d", s, t);
        }
        /* The text for a value outside the enumeration must not be the one for an internal error,
           so that the two can be told apart in a message. */
        CHECK(strcmp(tarvik_status_text((tarvik_status)99), tarvik_status_text(TARVIK_ERROR_INTERNAL)) != 0,
              "a value that is no status");
    }
    /* Three sources must agree: the library that is linked, the header that was compiled in, and
       TARVIK_PROJECT_VERSION. A header used with another version's library shows up here. */
    CHECK(strcmp(tarvik_version(), TARVIK_PROJECT_VERSION) == 0 && strcmp(TARVIK_VERSION_STRING, TARVIK_PROJECT_VERSION) == 0,
          "version %s, header %s, project %s", tarvik_version(), TARVIK_VERSION_STRING, TARVIK_PROJECT_VERSION);
}

/* ---- The quantities derived from the zone area. ---- */

/* Each quantity through one signature, for the tables below and the comparison with tarvik-zone:
 * the arguments as the C call takes them. */
struct derived {
    /* Third part of the output's file name after the ellipsoid's key and the digits, as in
       "bessel-17-band.txt". */
    const char *key;   /* the files KEY-N-<key>.txt of same_bits.sh */
    const char *input; /* its input file there, one case a line, the arguments tab-separated */
    /* How many numbers compare reads from an input line into x. derived_value and derived_text
       don't look at it, so the tests that build a struct derived of their own leave it 0. */
    int count;         /* the arguments of a line */
    /* Read only where which is 1; the other quantities have no longitudes. */
    double lambda1, lambda2; /* a cell's longitudes, the same for every line */
    /* The switches of derived_value and derived_text, the rows of test_derived_values and the loop
       of test_derived_statuses all use these numbers, so a new quantity has to be added in each of
       them. */
    int which;         /* 0 band, 1 cell, 2 authalic, 3 inverse authalic, 4 latitude of a zone area */
};

/* Passes the library's status on unchanged, and out, even if NULL, goes straight to the library,
   which is what lets test_derived_statuses test a missing result. x needs two elements for a band
   or a cell and one for the rest; a cell's longitudes come from q and not from x. */
static tarvik_status derived_value(const tarvik_ellipsoid *e, const struct derived *q, const double *x, double *out) {
    switch (q->which) {
        case 0: return tarvik_band_area(e, x[0], x[1], out);
        case 1: return tarvik_cell_area(e, x[0], x[1], q->lambda1, q->lambda2, out);
        case 2: return tarvik_authalic_latitude(e, x[0], out);
        case 3: return tarvik_inverse_authalic_latitude(e, x[0], out);
        default: return tarvik_latitude_of_zone_area(e, x[0], out);
    }
}

/* The text form of derived_value, with the same numbering and the same reading of x and q; a null
   or short buffer is likewise left for the library to refuse. */
static tarvik_status derived_text(const tarvik_ellipsoid *e, const struct derived *q, const double *x, int digits,
                                  char *text, size_t size) {
    switch (q->which) {
        case 0: return tarvik_band_area_text(e, x[0], x[1], digits, text, size);
        case 1: return tarvik_cell_area_text(e, x[0], x[1], q->lambda1, q->lambda2, digits, text, size);
        case 2: return tarvik_authalic_latitude_text(e, x[0], digits, text, size);
        case 3: return tarvik_inverse_authalic_latitude_text(e, x[0], digits, text, size);
        default: return tarvik_latitude_of_zone_area_text(e, x[0], digits, text, size);
    }
}

/* As same_bits.sh runs tarvik-zone: --band, --longitude-step 1/120 (the cell from 0 to the double
 * nearest 1/120), --longitude-step 360 (the whole circle, from -180 to 180), --authalic,
 * --inverse-authalic, --from-area. */
static const struct derived derived_quantities[] = {
    {"band", "bands.txt", 2, 0, 0, 0},
    {"cell-120", "bands.txt", 2, 0, 1.0 / 120, 1},
    {"cell-360", "bands.txt", 2, -180, 180, 1},
    {"authalic", "authalic.txt", 1, 0, 0, 2},
    {"inverse", "inverse.txt", 1, 0, 0, 3},
    {"area", "areas.txt", 1, 0, 0, 4},
};
/* An int constant, so that the loop over the quantities in compare can count with an int. */
enum { derived_count = sizeof derived_quantities / sizeof derived_quantities[0] };

/* Values that tests/cli/zone_cli.sh has from MPFR (tests/support/MpfrAreas.h), as 17-digit texts
 * and to 15 digits as tarvik-zone writes them, and what the definitions give exactly: a band and its reverse, cells, the
 * authalic latitude and the inverses, the limits 0 and 90. */
static void test_derived_values(const tarvik_ellipsoid *bessel) {
    static const struct {
        int which;
        /* The latitudes, or the area, come first; only a cell uses the last two places, for its
           longitudes. Places not given are 0. */
        double x[4];
        /* The expected text to 17 digits, which stands for the double itself, and the one to 15
           digits. */
        const char *seventeen, *fifteen;
    } rows[] = {
        {0, {60, 60.0001}, "223750512.90712214", "223750512.907122"},
        {0, {60.0001, 60}, "-223750512.90712214", "-223750512.907122"},
        {0, {45, 45}, "0", "0"},
        {1, {52, 52.5, 0, 1.0 / 120}, "31656157.636564557", "31656157.6365646"},
        {1, {0, 1.0 / 120, 0, 1.0 / 120}, "854615.58681205136", "854615.586812051"},
        {1, {89.99, 90, 0, 1.0 / 120}, "90.701850339069409", "90.7018503390694"},
        {1, {-1e-9, 1e-9, 0, 1.0 / 120}, "0.20510774153872738", "0.205107741538727"},
        {2, {45}, "44.872087647824145", "44.8720876478241"},
        {2, {-30}, "-29.889329626761821", "-29.8893296267618"},
        {2, {90}, "90", "90"},
        {2, {-0.0}, "-0", "-0"},
        {3, {44.8717}, "44.999612348879822", "44.9996123488798"},
        {3, {30}, "30.110917636644363", "30.1109176366444"},
        {3, {-90}, "-90", "-90"},
        {4, {1e14}, "23.183592105745976", "23.183592105746"},
        {4, {-2.5e14}, "-78.711899656033651", "-78.7118996560337"},
        {4, {0}, "0", "0"},
    };
    size_t i;
    for (i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        struct derived q = {"", "", 0, 0, 0, 0};
        char text[TARVIK_TEXT_SIZE], value_text[TARVIK_TEXT_SIZE], fifteen[TARVIK_TEXT_SIZE];
        double value = 0;
        tarvik_status status;
        q.which = rows[i].which;
        /* derived_value takes the longitudes from q, so those of a cell's row are moved there from
           x[2] and x[3]. */
        if (q.which == 1) {
            q.lambda1 = rows[i].x[2];
            q.lambda2 = rows[i].x[3];
        }
        status = derived_value(bessel, &q, rows[i].x, &value);
        /* Two doubles with the same 17-digit text are the same double, so comparing this text
           checks the value to its last bit. After a failed call value is NaN, for which
           number_text leaves an empty text, and the row fails on that as well. */
        tarvik_number_text(value, 17, value_text, sizeof value_text);
        CHECK(status == TARVIK_OK && strcmp(value_text, rows[i].seventeen) == 0, "row %u: status %d, %s, expected %s",
              (unsigned)i, status, value_text, rows[i].seventeen);
        /* The text call is tested apart from the value call, since it is a function of its own in
           the library and not tarvik_number_text applied to the double. */
        status = derived_text(bessel, &q, rows[i].x, 17, text, sizeof text);
        CHECK(status == TARVIK_OK && strcmp(text, rows[i].seventeen) == 0, "row %u to 17 digits: %s", (unsigned)i, text);
        /* Zeros at the end are dropped, so a text can be shorter than the digits asked for:
           23.183592105745976 to 15 digits is 23.1835921057460 and is written "23.183592105746". */
        status = derived_text(bessel, &q, rows[i].x, 15, fifteen, sizeof fifteen);
        CHECK(status == TARVIK_OK && strcmp(fifteen, rows[i].fifteen) == 0, "row %u to 15 digits: %s, expected %s",
              (unsigned)i, fifteen, rows[i].fifteen);
    }
    /* What the definitions give bit for bit: the band's sign, the whole circle's cell, oddness. */
    {
        double band, reverse, circle, xi, minus_xi, equal;
        /* Exchanging the two latitudes may change the sign and nothing else, not even the last
           bit. */
        CHECK(tarvik_band_area(bessel, 10, 20, &band) == TARVIK_OK && tarvik_band_area(bessel, 20, 10, &reverse) ==
                  TARVIK_OK && same_bits(band, -reverse), "band(10, 20) %.17g, band(20, 10) %.17g", band, reverse);
        /* From -180 to 180 is a width of 360, the largest allowed, and the cell must then be the
           band itself, with no rounding added by a factor of 360/360. */
        CHECK(tarvik_cell_area(bessel, 10, 20, -180, 180, &circle) == TARVIK_OK && same_bits(circle, band),
              "the cell of the whole circle %.17g, the band %.17g", circle, band);
        CHECK(tarvik_authalic_latitude(bessel, 33.3, &xi) == TARVIK_OK &&
                  tarvik_authalic_latitude(bessel, -33.3, &minus_xi) == TARVIK_OK && same_bits(xi, -minus_xi),
              "xi(33.3) %.17g, xi(-33.3) %.17g", xi, minus_xi);
        /* Two zeros of different sign enclose nothing, and the result must be +0; same_bits would
           reject a -0, which == would let through. */
        CHECK(tarvik_band_area(bessel, -0.0, 0.0, &equal) == TARVIK_OK && same_bits(equal, 0.0), "band(-0, 0) %g", equal);
    }
}

/* Every failure of the derived quantities, each with its status and no number left behind. */
static void test_derived_statuses(const tarvik_ellipsoid *bessel) {
    const double nan_value = nan(""), infinity = HUGE_VAL;
    /* Widths of 0, below 0 and above 360. Doubles just above 360 are 2^-44, about 5.7E-14, apart,
       so 360.00000000000006 is the first one past the limit; -180 to 180.00000000000006 has that
       same width. In the last pair, 0 and -0 count as equal longitudes and make a width of 0. */
    static const double not_cells[][2] = {
        {0, 0}, {10, 5}, {-180, 180.00000000000006}, {0, 360.00000000000006}, {-1e300, 1e300}, {1e300, -1e300},
        {5, 5}, {0, -0.0},
    };
    /* The limit is the pole's area, 2.549753571E+14 to 10 digits by the reference rows. The last
       entry has those same 10 digits and must still be refused, so the limit has to be kept far
       more finely than that. */
    static const double beyond_pole_areas[] = {2.6e14, -2.6e14, 3e14, 1e300, 254975357060719.0};
    char text[TARVIK_TEXT_SIZE] = "x";
    double value = 1;
    size_t i;
    int which;
    /* The same refusals for every quantity: NaN and infinities in each argument, beyond the poles
     * in each latitude. */
    for (which = 0; which < 5; ++which) {
        /* The number of arguments to spoil: two latitudes for a band, two latitudes and two
           longitudes for a cell, one value for the others. */
        const int count = which == 0 ? 2 : which == 1 ? 4 : 1;
        int k;
        for (k = 0; k < count; ++k) {
            /* Made afresh for each k, as are x and lambdas, so that exactly one argument is bad in
               each call and the status can come from no other. The good values are the latitudes
               10 and 20 and the longitudes 0 and 1. */
            struct derived q = {"", "", 0, 0, 1, 0};
            double x[4] = {10, 20, 0, 1}, lambdas[2];
            q.which = which;
            lambdas[0] = 0;
            lambdas[1] = 1;
            x[k] = nan_value;
            /* Arguments 2 and 3 are the longitudes, which derived_value and derived_text read from
               q only; without this copy a bad x[2] or x[3] would never reach the library. */
            if (k >= 2) {
                lambdas[k - 2] = nan_value;
                q.lambda1 = lambdas[0];
                q.lambda2 = lambdas[1];
            }
            CHECK(derived_value(bessel, &q, x, &value) == TARVIK_ERROR_NOT_A_NUMBER && isnan(value),
                  "quantity %d: NaN as argument %d", which, k);
            CHECK(derived_text(bessel, &q, x, 15, text, sizeof text) == TARVIK_ERROR_NOT_A_NUMBER && text[0] == '\0',
                  "quantity %d: NaN as argument %d, text", which, k);
            /* Takes the place of the NaN in the same argument, so the infinity is now the only bad
               value. */
            x[k] = -infinity;
            if (k >= 2) {
                lambdas[k - 2] = -infinity;
                q.lambda1 = lambdas[0];
                q.lambda2 = lambdas[1];
            }
            CHECK(derived_value(bessel, &q, x, &value) == TARVIK_ERROR_INFINITE && isnan(value),
                  "quantity %d: an infinity as argument %d", which, k);
            /* Only latitudes have the limit at the poles: k of 2 and 3 are longitudes, and the
               argument of quantity 4 is an area, for which 90.5 is a good value. */
            if (k < 2 && which != 4) {
                /* The first argument goes past the north pole by half a degree, the second past
                   the south pole by a single step of the doubles. */
                x[k] = k ? -90.00000000000001 : 90.5;
                CHECK(derived_value(bessel, &q, x, &value) == TARVIK_ERROR_BEYOND_POLES && isnan(value),
                      "quantity %d: argument %d beyond the poles", which, k);
                CHECK(derived_text(bessel, &q, x, 15, text, sizeof text) == TARVIK_ERROR_BEYOND_POLES &&
                          text[0] == '\0',
                      "quantity %d: argument %d beyond the poles, text", which, k);
            }
        }
        {
            /* From here on the arguments are good ones, and each check spoils one other thing: the
               handle, the place for the result, the digits or the size. */
            struct derived q = {"", "", 0, 0, 1, 0};
            const double x[4] = {10, 20, 0, 1};
            q.which = which;
            CHECK(derived_value(NULL, &q, x, &value) == TARVIK_ERROR_NULL_POINTER && isnan(value),
                  "quantity %d: no ellipsoid", which);
            CHECK(derived_value(bessel, &q, x, NULL) == TARVIK_ERROR_NULL_POINTER, "quantity %d: no result", which);
            CHECK(derived_text(bessel, &q, x, 15, NULL, 10) == TARVIK_ERROR_NULL_POINTER, "quantity %d: no text", which);
            CHECK(derived_text(NULL, &q, x, 15, text, sizeof text) == TARVIK_ERROR_NULL_POINTER && text[0] == '\0',
                  "quantity %d: no ellipsoid for the text", which);
            /* Both ends of the range 1 to 17 are overstepped, by one each. */
            CHECK(derived_text(bessel, &q, x, 0, text, sizeof text) == TARVIK_ERROR_DIGITS &&
                      derived_text(bessel, &q, x, 18, text, sizeof text) == TARVIK_ERROR_DIGITS && text[0] == '\0',
                  "quantity %d: digits", which);
            /* Two bytes hold one character and the NUL, too few for the 17-digit text of any of
               these quantities at the arguments above. */
            CHECK(derived_text(bessel, &q, x, 17, text, 2) == TARVIK_ERROR_BUFFER_TOO_SMALL && text[0] == '\0',
                  "quantity %d: a text in 2 bytes", which);
        }
    }
    /* A cell that is none: the east longitude not above the west one, or more than 360 beyond it
     * (the difference taken exactly, so a sum that rounds to 360 is none either). */
    for (i = 0; i < sizeof not_cells / sizeof not_cells[0]; ++i) {
        CHECK(tarvik_cell_area(bessel, 10, 20, not_cells[i][0], not_cells[i][1], &value) == TARVIK_ERROR_NO_CELL &&
                  isnan(value),
              "the cell from %.17g to %.17g", not_cells[i][0], not_cells[i][1]);
        CHECK(tarvik_cell_area_text(bessel, 10, 20, not_cells[i][0], not_cells[i][1], 15, text, sizeof text) ==
                  TARVIK_ERROR_NO_CELL && text[0] == '\0',
              "the cell's text from %.17g to %.17g", not_cells[i][0], not_cells[i][1]);
    }
    CHECK(tarvik_cell_area(bessel, 10, 20, -1e-300, 360, &value) == TARVIK_ERROR_NO_CELL && isnan(value),
          "the width 360 + 1e-300, whose double is 360");
    /* The counterpart of the check before: here the exact width is just below 360, so the cell is
       allowed, and its share of the circle is so near 1 that the area is the whole band's double. */
    CHECK(tarvik_cell_area(bessel, 10, 20, 1e-300, 360, &value) == TARVIK_OK && value == 42778685649445.742,
          "the width 360 - 1e-300, the band's area (tarvik-zone) to 17 digits: %.17g", value);
    /* An area beyond the pole's. */
    for (i = 0; i < sizeof beyond_pole_areas / sizeof beyond_pole_areas[0]; ++i) {
        /* The area's sign doesn't help: -2.6e14 lies beyond the south pole's as 2.6e14 does beyond
           the north pole's. */
        CHECK(tarvik_latitude_of_zone_area(bessel, beyond_pole_areas[i], &value) == TARVIK_ERROR_BEYOND_POLE_AREA &&
                  isnan(value),
              "the zone area %.17g", beyond_pole_areas[i]);
        CHECK(tarvik_latitude_of_zone_area_text(bessel, beyond_pole_areas[i], 9, text, sizeof text) ==
                  TARVIK_ERROR_BEYOND_POLE_AREA && text[0] == '\0',
              "the text of the zone area %.17g", beyond_pole_areas[i]);
    }
    /* An ellipsoid whose zone to the pole, 1.27E+308 m^2, is a double, and whose band from pole to
     * pole is not; its half, the cell of 180 degrees, is. */
    {
        /* Half the surface is about 2 pi a^2 = 6.283 * 2.025e307 = 1.27e308, below the largest
           double, 1.8e308, while the whole, 2.54e308, is above it. */
        tarvik_ellipsoid *large = NULL;
        CHECK(tarvik_ellipsoid_new("4.5e153", "0.003", &large) == TARVIK_OK, "a = 4.5e153 m");
        if (large) {
            CHECK(tarvik_band_area(large, -90, 90, &value) == TARVIK_ERROR_OVERFLOW && isnan(value),
                  "a band beyond the doubles gives %g", value);
            /* Two counts of digits, 15 and 17, and both must report the overflow instead of
               writing a text, though a decimal text could hold such a number. */
            CHECK(tarvik_band_area_text(large, -90, 90, 15, text, sizeof text) == TARVIK_ERROR_OVERFLOW &&
                      tarvik_band_area_text(large, -90, 90, 17, text, sizeof text) == TARVIK_ERROR_OVERFLOW &&
                      text[0] == '\0',
                  "the text of a band beyond the doubles: %s", text);
            /* The result fits although the whole band doesn't, so the library must not form the
               band as a double first and halve it afterwards: that would end in an overflow. */
            CHECK(tarvik_cell_area(large, -90, 90, 0, 180, &value) == TARVIK_OK && value > 1.2e308 && value < 1.3e308,
                  "half of it: %g", value);
            tarvik_ellipsoid_free(large);
        }
    }
    /* z(90)'s double: below the exact value on Bessel's ellipsoid, beyond it on the International
     * one (tarvik-zone --from-area refuses it there as well). */
    {
        tarvik_ellipsoid *international = NULL;
        double psi, z90;
        /* Near the pole the area still missing shrinks with the square of the distance to it, so a
           tiny error in z becomes a much larger one in the latitude. The doubles here are 1/32 m^2
           apart; a rounding of up to 1/64 in 2.55e14 moves the latitude by up to about 6E-7
           degrees, hence the lower bound 89.9999994. */
        CHECK(tarvik_zone(bessel, 90, &psi, &z90) == TARVIK_OK &&
                  tarvik_latitude_of_zone_area(bessel, z90, &value) == TARVIK_OK && value < 90 && value > 89.9999994,
              "Bessel's z(90): %.17g", value);
        if (tarvik_ellipsoid_new("6378388", "1/297", &international) == TARVIK_OK) {
            tarvik_zone(international, 90, &psi, &z90);
            CHECK(tarvik_latitude_of_zone_area(international, z90, &value) == TARVIK_ERROR_BEYOND_POLE_AREA,
                  "the International ellipsoid's z(90)");
            /* One double nearer to 0 is already within the exact area of the pole, so the limit
               lies between these two neighbours and the latitude comes out below 90. */
            CHECK(tarvik_latitude_of_zone_area(international, nextafter(z90, 0), &value) == TARVIK_OK && value < 90,
                  "below the International ellipsoid's z(90): %.17g", value);
            tarvik_ellipsoid_free(international);
        }
    }
}

#ifdef TARVIK_TEST_ALLOCATION
/* A failed allocation: glibc lets a program bring its own malloc, and this one fails while asked. */
extern void *__libc_malloc(size_t);
extern void *__libc_calloc(size_t, size_t);
extern void *__libc_realloc(void *, size_t);
extern void __libc_free(void *);
/* Switches all three allocating functions below to failure. It is volatile so that both stores in
   test_no_memory are really carried out, one before and one after the library call. */
static volatile int allocations_fail;
/* Takes the place of malloc for the whole program, not only for the library, and passes the work
   to glibc's own under its internal name. Calling malloc here instead would call this function
   again without end. */
void *malloc(size_t size) { return allocations_fail ? NULL : __libc_malloc(size); }
void *calloc(size_t count, size_t size) { return allocations_fail ? NULL : __libc_calloc(count, size); }
/* On failure the old block is left alone and stays the caller's, as the C standard has it for
   realloc. */
void *realloc(void *p, size_t size) { return allocations_fail ? NULL : __libc_realloc(p, size); }
/* Must match the functions above: their blocks come from glibc's allocator and go back to it.
   Freeing works while allocations fail, so the library can still clean up. */
void free(void *p) { __libc_free(p); }

/* Asks for an ellipsoid while no memory is to be had; the call must report that and set the handle
   to NULL, which is why e starts as something else. */
static void test_no_memory(void) {
    tarvik_ellipsoid *e = (tarvik_ellipsoid *)&e;
    tarvik_status status;
    allocations_fail = 1;
    status = tarvik_ellipsoid_named("wgs84", &e);
    /* Switched back before CHECK, because a failure message goes through stdio, which may allocate
       for itself. */
    allocations_fail = 0;
    CHECK(status == TARVIK_ERROR_NO_MEMORY && e == NULL, "a failed allocation gives status %d", status);
}
#endif

/* ---- The caller's floating-point environment: rounding mode, flags and traps as they were. ---- */
static void test_environment(const tarvik_ellipsoid *bessel) {
    static const int modes[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
    /* The empty set shows a flag that the library leaves raised, the full one a flag that it
       clears. An implementation may raise FE_INEXACT together with an underflow or overflow, so a
       set with either of these also has FE_INEXACT; otherwise the exact comparison of the flags
       could fail through feraiseexcept itself. */
    static const int flag_sets[] = {0, FE_ALL_EXCEPT, FE_INEXACT | FE_UNDERFLOW, FE_INVALID | FE_DIVBYZERO};
    double psi0, z0, psi, z;
    char psi0_text[TARVIK_TEXT_SIZE], z0_text[TARVIK_TEXT_SIZE], psi_text[TARVIK_TEXT_SIZE], z_text[TARVIK_TEXT_SIZE];
    tarvik_ellipsoid *huge = NULL;
    size_t m, s;
    /* The results to compare with, taken in the caller's default environment before any mode is
       set. */
    tarvik_zone(bessel, 52.5, &psi0, &z0);
    double cell0, cell;
    char from_area0_text[TARVIK_TEXT_SIZE], from_area_text[TARVIK_TEXT_SIZE];
    tarvik_zone_texts(bessel, 52.5, 15, psi0_text, sizeof psi0_text, z0_text, sizeof z0_text);
    tarvik_cell_area(bessel, 52, 52.5, 0, 1.0 / 120, &cell0);
    tarvik_latitude_of_zone_area_text(bessel, 1e14, 15, from_area0_text, sizeof from_area0_text);
    /* The same ellipsoid as in test_statuses, whose z(45) overflows: a call that raises an
       exception inside on purpose. */
    tarvik_ellipsoid_new("1e200", "1/298", &huge);
    for (m = 0; m < sizeof modes / sizeof modes[0]; ++m) {
        for (s = 0; s < sizeof flag_sets / sizeof flag_sets[0]; ++s) {
            tarvik_status zone_status, texts_status, overflow_status, nan_status;
            double ignored;
            int flags, mode;
            /* The state that the library must hand back: one of the four rounding modes with one
               of the four sets of flags, 16 pairs in all. The flags are cleared first, so that
               just those of the set are raised when the calls begin. */
            fesetround(modes[m]);
            feclearexcept(FE_ALL_EXCEPT);
            feraiseexcept(flag_sets[s]);
            zone_status = tarvik_zone(bessel, 52.5, &psi, &z);
            texts_status = tarvik_zone_texts(bessel, 52.5, 15, psi_text, sizeof psi_text, z_text, sizeof z_text);
            overflow_status = tarvik_zone(huge, 45, &ignored, &ignored); /* raises overflow inside */
            nan_status = tarvik_zone_unchecked(bessel, nan(""), &ignored, &ignored);
            /* The derived quantities, and their refusals through the computation's exceptions. */
            texts_status |= tarvik_cell_area(bessel, 52, 52.5, 0, 1.0 / 120, &cell);
            texts_status |= tarvik_latitude_of_zone_area_text(bessel, 1e14, 15, from_area_text, sizeof from_area_text);
            /* The exclusive or gives 0 when the status is the expected one, so overflow_status
               keeps the value TARVIK_ERROR_OVERFLOW only if both refusals below have their right
               status as well. */
            overflow_status |= tarvik_cell_area(bessel, 52, 52.5, 0, 0, &ignored) ^ TARVIK_ERROR_NO_CELL;
            overflow_status |= tarvik_latitude_of_zone_area(bessel, 3e14, &ignored) ^ TARVIK_ERROR_BEYOND_POLE_AREA;
            /* Read before anything else is computed, since arithmetic of the test's own could
               raise flags and be blamed on the library. */
            flags = fetestexcept(FE_ALL_EXCEPT);
            mode = fegetround();
            /* Back to the default before the checks: printing doubles can follow the rounding mode
               and raise flags, which would blur both the messages and the next pass. */
            fesetround(FE_TONEAREST);
            feclearexcept(FE_ALL_EXCEPT);
            CHECK(flags == flag_sets[s] && mode == modes[m], "mode %d, flags %#x: after the calls mode %d, flags %#x",
                  modes[m], (unsigned)flag_sets[s], mode, (unsigned)flags);
            CHECK(zone_status == TARVIK_OK && texts_status == TARVIK_OK && same_bits(psi, psi0) && same_bits(z, z0) &&
                      strcmp(psi_text, psi0_text) == 0 && strcmp(z_text, z0_text) == 0 && same_bits(cell, cell0) &&
                      strcmp(from_area_text, from_area0_text) == 0,
                  "mode %d: other results %.17g %.17g %s %s %.17g %s", modes[m], psi, z, psi_text, z_text, cell,
                  from_area_text);
            CHECK(overflow_status == TARVIK_ERROR_OVERFLOW && nan_status == TARVIK_ERROR_NOT_A_NUMBER,
                  "mode %d: statuses %d %d", modes[m], overflow_status, nan_status);
        }
    }
#ifdef TEST_SSE_CONTROL
    /* A caller built with -ffast-math, whose start-up sets flush-to-zero and denormals-are-zero: a
     * subnormal latitude is still no zero to the library, and the caller's bits stay set. */
    {
        const unsigned fast_math = 0x8040; /* FTZ | DAZ */
        /* Far below the smallest normal double, about 2.2E-308, and so a subnormal, which the
           processor treats as 0 while denormals-are-zero is set. */
        const double tiny = 4.9406564584124654e-320;
        double tiny_psi0, tiny_z0;
        unsigned after;
        tarvik_status status;
        tarvik_zone(bessel, tiny, &tiny_psi0, &tiny_z0);
        /* Adds the two bits and keeps the rest of the register, the rounding mode among them. */
        _mm_setcsr(_mm_getcsr() | fast_math);
        status = tarvik_zone(bessel, tiny, &psi, &z);
        after = _mm_getcsr();
        /* Must come before the check: with denormals-are-zero still set, tiny_psi0 != 0 would
           itself read the subnormal as 0 and fail. */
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
        /* The latitudes go in steps of 90/400 = 0.225 from about 0.123 to 399 * 0.225 + 0.123 =
           89.9 degrees, all within the poles. */
        enum { count = 400 };
        const unsigned short precision53 = 0x27f;
        unsigned short control, before;
        int i, differing = 0;
        __asm__ volatile("fnstcw %0" : "=m"(before));
        for (i = 0; i < count; ++i) {
            const double phi = i * (90.0 / count) + 0.123456789;
            double psi_default, z_default;
            /* Computed with the control word the program came with, as the result that the second
               call must repeat. */
            tarvik_zone(bessel, phi, &psi_default, &z_default);
            __asm__ volatile("fldcw %0" : : "m"(precision53));
            tarvik_zone(bessel, phi, &psi, &z);
            /* Read right after the call, to see the precision the library left, and only then is
               the program's own word loaded again, so that the next pass starts with its default
               result. */
            __asm__ volatile("fnstcw %0" : "=m"(control));
            __asm__ volatile("fldcw %0" : : "m"(before));
            /* Counted and reported once after the loop, so that a fault in the precision gives one
               message and not hundreds. */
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
        /* With FE_INEXACT among them, almost any rounded operation would stop the program. A trap
           that gets through isn't counted as a failure: it ends the program with SIGFPE. */
        const int traps = FE_INEXACT | FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
        tarvik_status zone_status, overflow_status;
        double ignored;
        int after;
        /* Flags left from earlier work are cleared first, because the x87 unit can trap on one
           that is already raised as soon as its trap is enabled. */
        feclearexcept(FE_ALL_EXCEPT);
        feenableexcept(traps);
        zone_status = tarvik_zone(bessel, 52.5, &psi, &z);
        overflow_status = tarvik_zone(huge, 45, &ignored, &ignored);
        after = fegetexcept();
        /* Before the checks, whose own comparisons and printing could otherwise run into the
           traps. */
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
/* One thread's input and output. Each thread writes to its own struct and to no other, so the
   results need no lock; only the handles and the latitudes are shared, and these are just read. */
struct thread_results {
    int mode;
    /* The same array for all threads: the point of the test is that several of them use one handle
       at the same time. */
    tarvik_ellipsoid *const *ellipsoids;
    double psi[ellipsoid_count][thread_latitudes];
    double z[ellipsoid_count][thread_latitudes];
    /* For each ellipsoid and latitude, psi's text at index 0 and z's at 1. */
    char texts[ellipsoid_count][thread_latitudes][2][TARVIK_TEXT_SIZE];
    /* All the statuses joined with |, TARVIK_OK only if no call failed. compute adds to it without
       setting it first, so it must start as 0. */
    int statuses;
};

/* Taken in the main thread, before any thread sets its rounding mode. */
static double thread_latitudes_deg[thread_latitudes];

/* Has the signature that pthread_create asks for, and is also called directly by test_threads for
   the results of one thread alone. Results go into the struct behind the argument, and NULL is
   returned. */
static void *compute(void *argument) {
    struct thread_results *r = argument;
    int k, i;
    /* The rounding mode belongs to the thread, so the four threads can work in different modes at
       once without touching one another's. */
    fesetround(r->mode);
    for (k = 0; k < ellipsoid_count; ++k) {
        for (i = 0; i < thread_latitudes; ++i) {
            const double phi = thread_latitudes_deg[i];
            r->statuses |= tarvik_zone(r->ellipsoids[k], phi, &r->psi[k][i], &r->z[k][i]);
            /* The digits go round from 1 to 17 with the latitudes: i = 0 asks for 1, i = 16 for
               17, i = 17 for 1 again. */
            r->statuses |= tarvik_zone_texts(r->ellipsoids[k], phi, 1 + i % 17, r->texts[k][i][0], TARVIK_TEXT_SIZE,
                                             r->texts[k][i][1], TARVIK_TEXT_SIZE);
        }
    }
    fesetround(FE_TONEAREST);
    return NULL;
}

/* First one thread alone fills the reference in the default mode, then four run together, and
   their results are compared with it after they have all ended. The handles stay the caller's. */
static void test_threads(tarvik_ellipsoid *const *ellipsoids) {
    /* Static for two reasons: the arrays are large for a stack, and static storage starts as
       zeros, which statuses relies on. */
    static struct thread_results alone, together[thread_count];
    static const int modes[thread_count] = {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO, FE_TONEAREST};
    pthread_t threads[thread_count];
    int t, k, i;
    /* From -90 in 600 even steps to just short of the north pole: the factor 0.9999999 makes the
       last one -90 + 180 * 0.9999999 = 89.999982, so no rounding in the sum can carry it past 90,
       where tarvik_zone would refuse it. */
    for (i = 0; i < thread_latitudes; ++i) thread_latitudes_deg[i] = -90.0 + i * (180.0 / (thread_latitudes - 1)) * 0.9999999;
    alone.mode = FE_TONEAREST;
    alone.ellipsoids = ellipsoids;
    compute(&alone);
    CHECK(alone.statuses == TARVIK_OK, "statuses %d alone", alone.statuses);
    for (t = 0; t < thread_count; ++t) {
        /* The inputs are set before the thread is created, so it sees them without further
           synchronisation. */
        together[t].mode = modes[t];
        together[t].ellipsoids = ellipsoids;
        CHECK(pthread_create(&threads[t], NULL, compute, &together[t]) == 0, "thread %d not started", t);
    }
    /* The results may be read only after this: pthread_join makes what each thread has written
       visible here. */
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
    /* Returns at most size - 1 characters, as fgets does, so a longer line would come back in
       pieces and be counted as several; the buffers must be larger than the longest line. */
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
    /* The fields point into line itself, whose tabs are overwritten with NULs, so they hold only
       until the next line is read into it. */
    fields[0] = line;
    for (p = line; *p && count < 3; ++p) {
        if (*p == '\t') {
            *p = '\0';
            fields[count++] = p + 1;
        }
    }
    /* The loop stops at the third field, and a fourth would still be part of it, tab included;
       hence the second condition. The result is 1 only for exactly three fields. */
    return count == 3 && strchr(fields[2], '\t') == NULL;
}

/* The caller closes the file. One that can't be opened ends the program with 1, as without it
   there would be nothing to compare. */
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

/* Reads the input file and the output file in step, line for line, and computes each case anew.
   The first loop takes zone texts on all the ellipsoids, the second the derived quantities on two
   of them. Returns the program's exit status. */
static int compare(const char *dir) {
    int k;
    size_t d;
    long compared = 0;
    for (k = 0; k < ellipsoid_count; ++k) {
        tarvik_ellipsoid *e = make(&ellipsoid_cases[k]);
        for (d = 0; d < sizeof compared_digits / sizeof compared_digits[0]; ++d) {
            const int digits = compared_digits[d];
            char name[64], latitude[256], line[256];
            /* Opened again for each count of digits, so that each output file is compared from the
               first latitude on. */
            FILE *latitudes = open_in(dir, "lat.txt"), *zone;
            long number = 0;
            snprintf(name, sizeof name, "%s-%d.txt", ellipsoid_cases[k].key, digits);
            zone = open_in(dir, name);
            while (read_line(latitudes, latitude, sizeof latitude)) {
                char *fields[3], psi_text[TARVIK_TEXT_SIZE], z_text[TARVIK_TEXT_SIZE];
                /* The decimal point is "." here, as a C program starts in the "C" locale and this
                   one does not change it. */
                const double phi = strtod(latitude, NULL);
                tarvik_status status;
                ++number;
                /* The output has ended too early or the line hasn't three fields. The rest of the
                   file is given up, since one missing line would put all later ones out of step
                   and fail them too. */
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
                    /* The buffers of the text call are used again here, after their contents have
                       been checked; fields still point into line, which is unchanged. */
                    tarvik_number_text(psi, 17, psi_text, sizeof psi_text);
                    tarvik_number_text(z, 17, z_text, sizeof z_text);
                    CHECK(strcmp(psi_text, fields[1]) == 0 && strcmp(z_text, fields[2]) == 0,
                          "%s line %ld, phi %s: the library's doubles %s %s, tarvik-zone's %s %s", name, number,
                          latitude, psi_text, z_text, fields[1], fields[2]);
                }
                ++compared;
            }
            /* The other half of the test for equal length: too few lines were found in the loop,
               and here a further line must not exist. */
            CHECK(!read_line(zone, line, sizeof line), "%s has more lines than lat.txt", name);
            /* Without a single latitude the loop would have checked nothing and the comparison
               would pass. */
            CHECK(number > 0, "lat.txt is empty");
            fclose(latitudes);
            fclose(zone);
        }
        tarvik_ellipsoid_free(e);
    }
    /* The derived quantities, on Bessel's and the International ellipsoid to four counts of digits
     * (as same_bits.sh runs tarvik-zone): the last field of each line of its output. */
    for (k = 0; k < ellipsoid_count; k += 3) {
        static const int derived_digits[] = {17, 16, 15, 2};
        tarvik_ellipsoid *e = make(&ellipsoid_cases[k]);
        int q;
        for (q = 0; q < derived_count; ++q) {
            const struct derived *quantity = &derived_quantities[q];
            for (d = 0; d < sizeof derived_digits / sizeof derived_digits[0]; ++d) {
                const int digits = derived_digits[d];
                char name[64], input[256], line[512];
                FILE *inputs = open_in(dir, quantity->input), *zone;
                long number = 0;
                snprintf(name, sizeof name, "%s-%d-%s.txt", ellipsoid_cases[k].key, digits, quantity->key);
                zone = open_in(dir, name);
                while (read_line(inputs, input, sizeof input)) {
                    char text[TARVIK_TEXT_SIZE], value_text[TARVIK_TEXT_SIZE], *last, *end = input;
                    double x[2] = {0, 0}, value;
                    tarvik_status status;
                    int i;
                    /* strtod leaves end behind the number it has read and skips blanks and tabs
                       before the next, so "52\t52.5" gives x[0] = 52 and x[1] = 52.5. A quantity
                       of one argument leaves x[1] at 0. */
                    for (i = 0; i < quantity->count; ++i) x[i] = strtod(end, &end);
                    ++number;
                    if (!read_line(zone, line, sizeof line)) {
                        fprintf(stderr, "FAIL: %s line %ld is no result\n", name, number);
                        ++failures;
                        break;
                    }
                    /* Only the result is compared, so the number of fields before it doesn't
                       matter; a line without a tab is taken whole. */
                    last = strrchr(line, '\t');
                    last = last ? last + 1 : line;
                    status = derived_text(e, quantity, x, digits, text, sizeof text);
                    CHECK(status == TARVIK_OK && strcmp(text, last) == 0,
                          "%s line %ld, %s: the library gives %s (status %d), tarvik-zone %s", name, number, input, text,
                          status, last);
                    /* Only 17 digits tell neighbouring doubles apart, so the value call is
                       compared in this case alone; fewer digits would show nothing about its last
                       bits. */
                    if (digits == 17) {
                        status = derived_value(e, quantity, x, &value);
                        tarvik_number_text(value, 17, value_text, sizeof value_text);
                        CHECK(status == TARVIK_OK && strcmp(value_text, last) == 0,
                              "%s line %ld, %s: the library's double %s, tarvik-zone's %s", name, number, input,
                              value_text, last);
                    }
                    ++compared;
                }
                CHECK(!read_line(zone, line, sizeof line), "%s has more lines than %s", name, quantity->input);
                CHECK(number > 0, "%s is empty", quantity->input);
                fclose(inputs);
                fclose(zone);
            }
        }
        tarvik_ellipsoid_free(e);
    }
    if (failures == 0) printf("%ld results the same as tarvik-zone's\n", compared);
    return failures ? 1 : 0;
}

/* Exit status 0 if all checks passed, 1 after a failure and 2 for arguments that fit neither form,
   so that a script can tell a wrong call from a failed test. */
int main(int argc, char **argv) {
    if (argc == 3 && strcmp(argv[1], "compare") == 0) return compare(argv[2]);
    if (argc == 2 && strcmp(argv[1], "api") == 0) {
        tarvik_ellipsoid *ellipsoids[ellipsoid_count];
        int k;
        for (k = 0; k < ellipsoid_count; ++k) ellipsoids[k] = make(&ellipsoid_cases[k]);
        /* Index 0 is Bessel's ellipsoid, for which the expected numbers in these tests hold; on
           another one they would be wrong. */
        test_reference_rows(ellipsoids[0]);
        test_guide_values(ellipsoids[0]);
        test_statuses(ellipsoids[0]);
        test_derived_values(ellipsoids[0]);
        test_derived_statuses(ellipsoids[0]);
#ifdef TARVIK_TEST_ALLOCATION
        test_no_memory();
#endif
        test_environment(ellipsoids[0]);
        /* The only test here that takes all the handles. They can be freed right after it, since
           it returns only when its threads have ended. */
        test_threads(ellipsoids);
        for (k = 0; k < ellipsoid_count; ++k) tarvik_ellipsoid_free(ellipsoids[k]);
        if (failures == 0) printf("the C interface as documented\n");
        return failures ? 1 : 0;
    }
    fprintf(stderr, "usage: %s api | compare DIR\n", argv[0]);
    return 2;
}
