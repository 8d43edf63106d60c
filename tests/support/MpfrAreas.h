#pragma once

// The exact values of the quantities derived from the zone area, with MPFR and by their plain
// definitions, the independent reference: the band z(phi2) - z(phi1) as that difference, at a
// precision that leaves some 300 bits after the cancellation; the cell as the band times
// (lambda2 - lambda1)/360 with the difference of the longitudes exact; the authalic latitude
// asin(z(phi) / z(90)); the latitude of a zone area z by Newton's iteration on z(phi) = z, and the
// inverse authalic latitude as the latitude of the zone area z(90) sin xi. z is MpfrZone's
// pi b^2 (u / (1 - e^2 u^2) + atanh(e u) / e) with u = sin(phi pi / 180).

#include <mpfr.h>

#include "MpfrRounding.h"

#include <algorithm>
#include <cmath>
#include <string>

class MpfrAreas {
public:
    // bits: the working precision of the authalic latitude and the inverses, and the bits that the
    // band keeps after its cancellation (the search ranks with fewer than the tests check with).
    MpfrAreas(const char* a, const char* f, long bits = 700) : a_(a), f_(f), bits_(bits) {}

    // The value of the latest call as the double nearest it and its text of `digits` digits
    // ("523145300315623e1"), and its distances from the nearest midpoints (units of the last place).
    struct Value {
        double value;
        std::string text;
        double binaryDistance;
        double decimalDistance;
    };

    Value Band(double phi1, double phi2, int digits = 15) {
        Precision p(this, BandBits(phi1, phi2));
        Var band(p);
        BandInto(p, band, phi1, phi2);
        return Result(band, digits);
    }

    Value Cell(double phi1, double phi2, double lambda1, double lambda2, int digits = 15) {
        Precision p(this, BandBits(phi1, phi2));
        Var cell(p);
        BandInto(p, cell, phi1, phi2);
        mpfr_t width;
        mpfr_init2(width, 2200);  // the difference of any two doubles, exactly
        mpfr_set_d(width, lambda2, MPFR_RNDN);
        mpfr_sub_d(width, width, lambda1, MPFR_RNDN);
        mpfr_mul(cell, cell, width, MPFR_RNDN);
        mpfr_div_ui(cell, cell, 360, MPFR_RNDN);
        mpfr_clear(width);
        return Result(cell, digits);
    }

    Value Authalic(double phi, int digits = 15) {
        Precision p(this, bits_);
        Var z(p), polar(p), x(p);
        Set(x, phi);
        Zone(p, z, x);
        mpfr_set_ui(x, 90, MPFR_RNDN);
        Zone(p, polar, x);
        mpfr_div(z, z, polar, MPFR_RNDN);
        mpfr_asin(z, z, MPFR_RNDN);
        ToDegrees(p, z);
        if (phi == 0.0) mpfr_set_d(z, phi, MPFR_RNDN);
        return Result(z, digits);
    }

    // z(90), rounded to the nearest double.
    double Polar() {
        Precision p(this, 400);
        Var z(p), x(p);
        mpfr_set_ui(x, 90, MPFR_RNDN);
        Zone(p, z, x);
        return mpfr_get_d(z, MPFR_RNDN);
    }

    Value LatitudeOfZoneArea(double zone, int digits = 15) {
        Precision p(this, bits_);
        Var target(p);
        mpfr_set_d(target, std::fabs(zone), MPFR_RNDN);
        return Inverse(p, target, std::signbit(zone), digits);
    }

    Value InverseAuthalic(double xi, int digits = 15) {
        Precision p(this, bits_);
        Var target(p), x(p);
        Set(x, std::fabs(xi));
        mpfr_mul(x, x, p.pi, MPFR_RNDN);
        mpfr_div_ui(x, x, 180, MPFR_RNDN);
        mpfr_sin(target, x, MPFR_RNDN);
        mpfr_set_ui(x, 90, MPFR_RNDN);
        Zone(p, x, x);
        mpfr_mul(target, target, x, MPFR_RNDN);
        return Inverse(p, target, std::signbit(xi), digits);
    }

private:
    struct Precision;
    // An MPFR number of the precision's bits, cleared when it goes.
    struct Var {
        explicit Var(const Precision& p) { mpfr_init2(v, p.bits); }
        ~Var() { mpfr_clear(v); }
        operator mpfr_ptr() { return v; }
        mpfr_t v;
    };
    struct Precision {
        Precision(MpfrAreas* owner, long b) : bits(b) {
            mpfr_inits2(bits, e2, e, k, pi, static_cast<mpfr_ptr>(nullptr));
            mpfr_t fa, ff;
            mpfr_inits2(bits, fa, ff, static_cast<mpfr_ptr>(nullptr));
            const std::string f = owner->f_;
            if (f.rfind("1/", 0) == 0) {
                mpfr_set_str(ff, f.c_str() + 2, 10, MPFR_RNDN);
                mpfr_ui_div(ff, 1, ff, MPFR_RNDN);
            } else {
                mpfr_set_str(ff, f.c_str(), 10, MPFR_RNDN);
            }
            mpfr_set_str(fa, owner->a_.c_str(), 10, MPFR_RNDN);
            mpfr_ui_sub(e2, 1, ff, MPFR_RNDN);  // 1 - f
            mpfr_mul(fa, fa, e2, MPFR_RNDN);    // b
            mpfr_sqr(e2, e2, MPFR_RNDN);
            mpfr_ui_sub(e2, 1, e2, MPFR_RNDN);  // e^2 = 1 - (1 - f)^2
            mpfr_sqrt(e, e2, MPFR_RNDN);
            mpfr_const_pi(pi, MPFR_RNDN);
            mpfr_sqr(k, fa, MPFR_RNDN);
            mpfr_mul(k, k, pi, MPFR_RNDN);
            mpfr_clears(fa, ff, static_cast<mpfr_ptr>(nullptr));
        }
        ~Precision() { mpfr_clears(e2, e, k, pi, static_cast<mpfr_ptr>(nullptr)); }
        long bits;
        mpfr_t e2, e, k, pi;
    };

    static long Magnitude(double x) {
        int e;
        std::frexp(x, &e);
        return e;
    }

    static void Set(mpfr_ptr x, double degrees) { mpfr_set_d(x, degrees, MPFR_RNDN); }

    // The bits for a band's z(phi2) - z(phi1): half the working bits after the cancellation. phi2 -
    // phi1 as doubles may round: the cancelled bits are from the exact difference, which is no
    // smaller than half of the rounded one.
    long BandBits(double phi1, double phi2) const {
        const long cancelled = phi1 == phi2 ? 0 : std::max(0L, Magnitude(std::max(std::fabs(phi1), std::fabs(phi2))) - Magnitude(std::fabs(phi2 - phi1)) + 2);
        return bits_ / 2 + cancelled;
    }

    // z(phi2) - z(phi1) into out; +0 for equal parallels, as x - x is in every rounding to nearest.
    static void BandInto(Precision& p, mpfr_ptr out, double phi1, double phi2) {
        Var z1(p), x(p);
        Set(x, phi1);
        Zone(p, z1, x);
        Set(x, phi2);
        Zone(p, out, x);
        mpfr_sub(out, out, z1, MPFR_RNDN);
        if (phi1 == phi2) mpfr_set_zero(out, 1);
    }

    // z at the latitude x in degrees (exact in x); out may be x.
    static void Zone(Precision& p, mpfr_ptr out, mpfr_srcptr degrees) {
        Var u(p), w(p), y(p);
        mpfr_mul(u, degrees, p.pi, MPFR_RNDN);
        mpfr_div_ui(u, u, 180, MPFR_RNDN);
        mpfr_sin(u, u, MPFR_RNDN);
        mpfr_sqr(w, u, MPFR_RNDN);
        mpfr_mul(w, w, p.e2, MPFR_RNDN);
        mpfr_ui_sub(w, 1, w, MPFR_RNDN);
        mpfr_mul(y, p.e, u, MPFR_RNDN);
        mpfr_atanh(y, y, MPFR_RNDN);
        mpfr_div(y, y, p.e, MPFR_RNDN);
        mpfr_div(w, u, w, MPFR_RNDN);
        mpfr_add(w, w, y, MPFR_RNDN);
        mpfr_mul(out, w, p.k, MPFR_RNDN);
    }

    static void ToDegrees(Precision& p, mpfr_ptr x) {
        mpfr_mul_ui(x, x, 180, MPFR_RNDN);
        mpfr_div(x, x, p.pi, MPFR_RNDN);
    }

    // The latitude (degrees) whose zone area is target > 0, by Newton's iteration from the linear
    // guess or 45 degrees, kept within [0, 90]; dz/dphi = 2 pi b^2 cos phi / (1 - e^2 u^2)^2 pi/180.
    Value Inverse(Precision& p, mpfr_ptr target, bool negative, int digits) {
        Var x(p), z(p), d(p), u(p), c(p), step(p), low(p), high(p);
        mpfr_set_ui(low, 0, MPFR_RNDN);
        mpfr_set_ui(high, 90, MPFR_RNDN);
        // linear guess: target / (2 k pi/180)
        mpfr_mul(x, p.k, p.pi, MPFR_RNDN);
        mpfr_div_ui(x, x, 90, MPFR_RNDN);
        mpfr_div(x, target, x, MPFR_RNDN);
        if (mpfr_cmp_ui(x, 45) > 0) mpfr_set_ui(x, 45, MPFR_RNDN);
        for (int i = 0; i < 3000 && !mpfr_zero_p(target); ++i) {
            Zone(p, z, x);
            mpfr_sub(z, z, target, MPFR_RNDN);
            if (mpfr_sgn(z.v) < 0) mpfr_set(low, x, MPFR_RNDN);
            else mpfr_set(high, x, MPFR_RNDN);
            mpfr_mul(u, x, p.pi, MPFR_RNDN);
            mpfr_div_ui(u, u, 180, MPFR_RNDN);
            mpfr_cos(c, u, MPFR_RNDN);
            mpfr_sin(u, u, MPFR_RNDN);
            mpfr_sqr(u, u, MPFR_RNDN);
            mpfr_mul(u, u, p.e2, MPFR_RNDN);
            mpfr_ui_sub(u, 1, u, MPFR_RNDN);
            mpfr_sqr(u, u, MPFR_RNDN);
            mpfr_mul(d, p.k, c, MPFR_RNDN);
            mpfr_mul_ui(d, d, 2, MPFR_RNDN);
            mpfr_div(d, d, u, MPFR_RNDN);
            mpfr_mul(d, d, p.pi, MPFR_RNDN);
            mpfr_div_ui(d, d, 180, MPFR_RNDN);
            mpfr_div(step, z, d, MPFR_RNDN);
            mpfr_sub(u, x, step, MPFR_RNDN);
            if (!(mpfr_cmp(u, low) > 0 && mpfr_cmp(u, high) < 0)) {
                mpfr_add(u, low, high, MPFR_RNDN);
                mpfr_div_2ui(u, u, 1, MPFR_RNDN);
            }
            mpfr_sub(step, u, x, MPFR_RNDN);
            mpfr_set(x, u, MPFR_RNDN);
            if (mpfr_zero_p(step.v) || mpfr_get_exp(step.v) < mpfr_get_exp(x.v) - (p.bits - 40)) break;
        }
        if (mpfr_zero_p(target)) mpfr_set_ui(x, 0, MPFR_RNDN);
        if (negative) mpfr_neg(x, x, MPFR_RNDN);  // odd, with the sign of a zero
        return Result(x, digits);
    }

    static Value Result(mpfr_ptr x, int digits) {
        Value v;
        v.value = mpfr_get_d(x, MPFR_RNDN);
        v.text = MpfrText(x, digits);
        v.binaryDistance = MpfrBinaryDistance(x);
        v.decimalDistance = MpfrDecimalDistance(x, digits);
        return v;
    }

    std::string a_, f_;
    long bits_;
};
