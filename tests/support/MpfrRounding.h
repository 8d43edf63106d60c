#pragma once

// How an exact value of MPFR's rounds, for the tests' references: its text of `digits` significant
// digits, and how far it lies from the nearest midpoint between two doubles (in units of the last
// place) and between two texts of `digits` digits (in units of the last digit); the smaller, the
// harder to round.

#include <mpfr.h>

#include <cmath>
#include <string>

// The text as "digits e exponent" of the first digit, trailing zeros dropped ("523145300315623e1"
// for 52.3145300315623), rounded to nearest as MPFR rounds.
inline std::string MpfrText(mpfr_srcptr x, int digits) {
    if (mpfr_zero_p(x)) return mpfr_signbit(x) ? "-0e0" : "0e0";
    mpfr_exp_t exponent;
    char* text = mpfr_get_str(nullptr, &exponent, 10, static_cast<std::size_t>(digits), x, MPFR_RNDN);
    std::string all(text);
    mpfr_free_str(text);
    const bool negative = all[0] == '-';
    std::string kept = negative ? all.substr(1) : all;
    kept.erase(kept.find_last_not_of('0') + 1);
    return (negative ? "-" : "") + kept + "e" + std::to_string(exponent - 1);
}

inline double MpfrBinaryDistance(mpfr_srcptr x) {
    if (mpfr_zero_p(x)) return 0.5;
    mpfr_t mid;
    mpfr_init2(mid, mpfr_get_prec(x));
    const double down = mpfr_get_d(x, MPFR_RNDZ);
    const double up = std::nextafter(down, std::copysign(INFINITY, down));
    mpfr_set_d(mid, down, MPFR_RNDN);
    mpfr_add_d(mid, mid, up, MPFR_RNDN);
    mpfr_div_2ui(mid, mid, 1, MPFR_RNDN);
    mpfr_sub(mid, x, mid, MPFR_RNDN);
    mpfr_div_d(mid, mid, std::fabs(up - down), MPFR_RNDN);
    const double distance = std::fabs(mpfr_get_d(mid, MPFR_RNDN));
    mpfr_clear(mid);
    return distance;
}

inline double MpfrDecimalDistance(mpfr_srcptr x, int digits) {
    if (mpfr_zero_p(x)) return 0.5;
    mpfr_t scaled, power;
    mpfr_init2(scaled, mpfr_get_prec(x));
    mpfr_init2(power, mpfr_get_prec(x));
    mpfr_abs(scaled, x, MPFR_RNDN);
    mpfr_log10(power, scaled, MPFR_RNDD);
    const long exponent = static_cast<long>(std::floor(mpfr_get_d(power, MPFR_RNDD)));
    mpfr_set_ui(power, 10, MPFR_RNDN);
    mpfr_pow_si(power, power, digits - 1 - exponent, MPFR_RNDN);
    mpfr_mul(scaled, scaled, power, MPFR_RNDN);
    mpfr_frac(scaled, scaled, MPFR_RNDN);
    mpfr_sub_d(scaled, scaled, 0.5, MPFR_RNDN);
    const double distance = std::fabs(mpfr_get_d(scaled, MPFR_RNDN));
    mpfr_clears(scaled, power, static_cast<mpfr_ptr>(nullptr));
    return distance;
}
