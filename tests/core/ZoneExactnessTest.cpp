// psi and z against MPFR: every double is the one nearest the exact value, every 15-digit text the
// exact value rounded, at the latitudes where that was once wrong, at the hardest latitudes that a
// search found (tests/core/data/hardest_latitudes.txt), at random latitudes over the whole range
// and log-evenly down to 1e-300, for the other ellipsoids too; psi and z odd to the bit; and the
// failures that the adopted steps report.
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MpfrZone.h"
#include "ResultTexts.h"
#include "core/Ellipsoids.h"
#include "core/FloatingPointError.h"
#include "core/ZoneCalculation.h"
#include "core/ZoneQuick.h"
#include "core/ZoneTables.h"
#include "core/crmath/Isa.h"

namespace {

using tarvik::DecimalDigits;
using tarvik::ZoneCalculation;
using tarvik::ZoneResult;

// The differences between ours and MPFR's at phi, as a message; empty where all agree.
std::string Differences(const ZoneCalculation& zone, MpfrZone& exact, double phi) {
    const ZoneResult ours = zone.Calculate(phi, 15);
    exact.Compute(phi);
    std::string what;
    auto compare = [&what](const char* name, const std::string& got, const std::string& expected) {
        if (got != expected) what += std::string(" ") + name + " " + got + " (exact: " + expected + ")";
    };
    compare("psi", Bits(ours.psiDegrees), Bits(exact.PsiDegrees()));
    compare("psi (radians)", Bits(ours.psi), Bits(exact.PsiRadians()));
    compare("z", Bits(ours.z), Bits(exact.Z()));
    compare("psi text", Text(ours.psiText), exact.PsiText(15));
    compare("z text", Text(ours.zText), exact.ZText(15));
    return what.empty() ? what : "phi = " + Bits(phi) + ":" + what;
}

// Checks every latitude, reports the first few that differ, and returns how many did.
long CheckAll(const ZoneCalculation& zone, MpfrZone& exact, const std::vector<double>& latitudes, const char* what) {
    long wrong = 0;
    for (const double phi : latitudes) {
        const std::string differences = Differences(zone, exact, phi);
        if (!differences.empty() && ++wrong <= 5) ADD_FAILURE() << what << ": " << differences;
    }
    return wrong;
}

MpfrZone& Bessel() {
    static MpfrZone exact("6377397.155", "0.003342773182");
    return exact;
}

// The hardest latitudes of the fixture and their mirror images.
std::vector<double> HardestLatitudeList() {
    std::ifstream file(TARVIK_HARDEST_LATITUDES);
    std::vector<double> latitudes;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        const double phi = std::strtod(line.c_str(), nullptr);
        latitudes.push_back(phi);
        latitudes.push_back(-phi);
    }
    return latitudes;
}

// The pair nearest x: hi the double nearest it, lo the double nearest the rest, where the rest is
// above 2^-300 of x (below, x approximates a double exactly: sin 30 degrees is 1/2).
tarvik::crmath::DD NearestPair(const mpfr_t x) {
    mpfr_t rest;
    mpfr_init2(rest, mpfr_get_prec(x));
    const double hi = mpfr_get_d(x, MPFR_RNDN);
    mpfr_sub_d(rest, x, hi, MPFR_RNDN);
    const double lo = mpfr_zero_p(rest) || mpfr_get_exp(rest) < mpfr_get_exp(x) - 300 ? 0.0 : mpfr_get_d(rest, MPFR_RNDN);
    mpfr_clear(rest);
    return {hi, lo};
}

// The first stage's constants of the ellipsoid of a and f (decimals), from MPFR: e^2 = f (2 - f),
// pi b^2 with b = a (1 - f), pi/180, 180/pi, 6/5 and 4/3.
tarvik::zonequick::Constants FirstStageConstants(const char* semiMajorAxis, const char* flattening) {
    mpfr_t a, f, x, pi;
    mpfr_inits2(400, a, f, x, pi, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_str(a, semiMajorAxis, 10, MPFR_RNDN);
    mpfr_set_str(f, flattening, 10, MPFR_RNDN);
    mpfr_const_pi(pi, MPFR_RNDN);
    tarvik::zonequick::Constants c{};
    mpfr_ui_sub(x, 2, f, MPFR_RNDN);
    mpfr_mul(x, x, f, MPFR_RNDN);
    c.e2 = NearestPair(x);
    mpfr_ui_sub(x, 1, f, MPFR_RNDN);
    mpfr_mul(x, x, a, MPFR_RNDN);
    mpfr_sqr(x, x, MPFR_RNDN);
    mpfr_mul(x, x, pi, MPFR_RNDN);
    c.k = NearestPair(x);
    mpfr_div_ui(x, pi, 180, MPFR_RNDN);
    c.degree = NearestPair(x);
    mpfr_ui_div(x, 180, pi, MPFR_RNDN);
    c.radian = NearestPair(x);
    mpfr_set_ui(x, 6, MPFR_RNDN);
    mpfr_div_ui(x, x, 5, MPFR_RNDN);
    c.sixFifths = NearestPair(x);
    mpfr_set_ui(x, 4, MPFR_RNDN);
    mpfr_div_ui(x, x, 3, MPFR_RNDN);
    c.fourThirds = NearestPair(x);
    mpfr_clears(a, f, x, pi, static_cast<mpfr_ptr>(nullptr));
    return c;
}

// The first stage's builds that this processor runs: the portable one, and the one with fused
// multiply-add where it has the instructions.
struct FirstStageBuild {
    const char* name;
    tarvik::zonequick::Values (*evaluate)(const tarvik::zonequick::Constants&, double);
};

std::vector<FirstStageBuild> FirstStageBuilds() {
    std::vector<FirstStageBuild> builds = {{"portable", tarvik::zonequick::portable::Evaluate}};
#if TARVIK_CRMATH_FMA_BUILD
    if (tarvik::crmath::UseFmaBuild()) builds.push_back({"fma", tarvik::zonequick::fma::Evaluate});
#endif
    return builds;
}

long Count(const char* variable, long quick) {
    const char* text = std::getenv(variable);
    return text ? std::atol(text) : quick;
}

}  // namespace

// The latitudes where the evaluation of the adopted steps went wrong (the equator's logarithm, a
// result several units off), with the true texts from a 60-digit computation; the published
// rows; the poles and beyond; the edges of the evaluation's own ranges.
TEST(ZoneExactness, OnceWrongPublishedAndEdgeLatitudes) {
    struct Row {
        double phi;
        const char* z;
    };
    const Row rows[] = {
        {1e-12, "443032721723651e0"},     {-1e-12, "-443032721723651e0"}, {0.0001, "443032721723432e8"},
        {-0.0001, "-443032721723432e8"},  {30.25, "128022134809994e14"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Text(ZoneCalculation::Bessel().Calculate(row.phi, 15).zText), row.z) << row.phi;
    }
    const double max = std::numeric_limits<double>::max();
    const std::vector<double> latitudes = {
        1e-12, -1e-12, 0.0001, -0.0001, 30.25, 0.0, -0.0, 30, 45, 60, 90, -45, 100, 135, 180, 270,
        // Where the complement takes over, the pole and next to it.
        std::nextafter(45.0, 0.0), std::nextafter(45.0, 90.0), std::nextafter(90.0, 0.0), 89.9999999,
        // The quick evaluation's smallest latitude, the decimal exponents it reaches, subnormals.
        0x1p-400, std::nextafter(0x1p-400, 0.0), 1e-8, 1e-9, 4.9e-324, 2.2250738585072014e-308, 1e-300,
        // Beyond the poles: the adopted angle's quadrants, next to a multiple of 90 degrees, the
        // quick reduction's limit (2^20 radians), far beyond it, the largest double.
        90.00000000000001, 179.99999999999997, 360.0, 450.0, -630.0, 60073814.0, 6e7, 1e15, 1e300, max, -max};
    EXPECT_EQ(CheckAll(ZoneCalculation::Bessel(), Bessel(), latitudes, "edge"), 0);
}

// The hardest latitudes that the search found, and their mirror images.
TEST(ZoneExactness, HardestLatitudes) {
    const std::vector<double> latitudes = HardestLatitudeList();
    ASSERT_GE(latitudes.size(), 200u);
    EXPECT_EQ(CheckAll(ZoneCalculation::Bessel(), Bessel(), latitudes, "hardest"), 0);
}

// The first stage's table: each entry the pair nearest sin or cos of j/4 degrees.
TEST(ZoneExactness, FirstStageTable) {
    mpfr_t angle, sine, cosine;
    mpfr_inits2(400, angle, sine, cosine, static_cast<mpfr_ptr>(nullptr));
    for (int j = 0; j <= 45 * tarvik::zonequick::kDegreeSteps; ++j) {
        mpfr_const_pi(angle, MPFR_RNDN);
        mpfr_mul_ui(angle, angle, static_cast<unsigned long>(j), MPFR_RNDN);
        mpfr_div_ui(angle, angle, 180 * tarvik::zonequick::kDegreeSteps, MPFR_RNDN);
        mpfr_sin_cos(sine, cosine, angle, MPFR_RNDN);
        const double* entry = tarvik::zonequick::kDegreeSinCos[j];
        const tarvik::crmath::DD s = NearestPair(sine), c = NearestPair(cosine);
        EXPECT_TRUE(entry[0] == s.hi && entry[1] == s.lo && entry[2] == c.hi && entry[3] == c.lo) << "j = " << j;
    }
    mpfr_clears(angle, sine, cosine, static_cast<mpfr_ptr>(nullptr));
}

// The first stage's values within its bounds of MPFR's, in each build, for the Bessel ellipsoid
// and for one of the largest e^2 that the stage takes (2^-7 less some 2^-25): at the edges of its
// table's cells (j/4 +- 1/8 degree and the doubles beside them), of the first cell, of the
// complement (45 degrees), at the pole and at its smallest latitude, and at random latitudes evenly
// and log-evenly spread.
TEST(ZoneExactness, FirstStageWithinItsBounds) {
    using tarvik::zonequick::kPsiBound;
    using tarvik::zonequick::kZoneBound;
    std::vector<double> latitudes = {0x1p-400, std::nextafter(0x1p-400, 1.0), 1e-100, 1e-8, 0.125, 45.0,
                                     std::nextafter(45.0, 0.0), std::nextafter(45.0, 90.0), 90.0,
                                     std::nextafter(90.0, 0.0), 89.875, 44.875, 45.125};
    for (int j = 0; j <= 45 * tarvik::zonequick::kDegreeSteps; ++j) {
        for (const double edge : {(j + 0.5) / tarvik::zonequick::kDegreeSteps, j * 1.0 / tarvik::zonequick::kDegreeSteps}) {
            for (const double alpha : {std::nextafter(edge, 0.0), edge, std::nextafter(edge, 90.0)}) {
                if (alpha > 0.0 && alpha <= 45.0) {
                    latitudes.push_back(alpha);
                    latitudes.push_back(90.0 - alpha);
                }
            }
        }
    }
    std::mt19937_64 random(20270103);
    std::uniform_real_distribution<double> even(0.0, 90.0), exponent(-400.0 * std::log(2.0), std::log(90.0));
    for (int i = 0; i < 1000; ++i) {
        latitudes.push_back(even(random));
        latitudes.push_back(std::exp(exponent(random)));
    }
    const char* const ellipsoids[][2] = {{"6377397.155", "0.003342773182"}, {"6378137", "0.0039138"}};
    for (const auto& ellipsoid : ellipsoids) {
        const tarvik::zonequick::Constants constants = FirstStageConstants(ellipsoid[0], ellipsoid[1]);
        ASSERT_LE(constants.e2.hi, tarvik::zonequick::kLargestE2);
        MpfrZone exact(ellipsoid[0], ellipsoid[1]);
        for (const FirstStageBuild& build : FirstStageBuilds()) {
            long wrong = 0;
            for (const double p : latitudes) {
                if (!(p >= 0x1p-400 && p <= 90.0)) continue;
                const tarvik::zonequick::Values v = build.evaluate(constants, p);
                exact.Compute(p);
                const double errors[] = {exact.PsiDegreesError(v.psiDegrees.hi, v.psiDegrees.lo) / kPsiBound,
                                         exact.PsiRadiansError(v.psiRadians.hi, v.psiRadians.lo) / kPsiBound,
                                         exact.ZError(v.z.hi, v.z.lo) / kZoneBound};
                for (const double error : errors) {
                    if (!(error <= 1.0) && ++wrong <= 5) {
                        ADD_FAILURE() << build.name << " f = " << ellipsoid[1] << " at " << Bits(p) << ": an error of "
                                      << error << " bounds";
                    }
                }
            }
            EXPECT_EQ(wrong, 0) << build.name << " f = " << ellipsoid[1];
        }
    }
}

// Both builds of the first stage decide the same doubles and texts at the hardest latitudes,
// each the exact value's own (the processor must have fused multiply-add).
TEST(ZoneExactness, FirstStageBuildsAgreeOnTheHardestLatitudes) {
    const std::vector<FirstStageBuild> builds = FirstStageBuilds();
    if (builds.size() < 2) GTEST_SKIP() << "this processor runs the portable build only";
    const tarvik::zonequick::Constants constants = FirstStageConstants("6377397.155", "0.003342773182");
    MpfrZone& exact = Bessel();
    long decided = 0, compared = 0;
    for (const double phi : HardestLatitudeList()) {
        const double p = std::fabs(phi);
        exact.Compute(p);
        std::string results[2];
        for (int b = 0; b < 2; ++b) {
            const tarvik::zonequick::Values v = builds[b].evaluate(constants, p);
            double psiDegrees, psi, z;
            DecimalDigits psiText, zText;
            std::string& r = results[b];
            if (tarvik::crmath::RoundSurely(v.psiDegrees, tarvik::zonequick::kPsiBound, psiDegrees)) {
                r += " psi " + Bits(psiDegrees);
                EXPECT_EQ(Bits(psiDegrees), Bits(exact.PsiDegrees())) << builds[b].name << " " << Bits(p);
            }
            if (tarvik::crmath::RoundSurely(v.psiRadians, tarvik::zonequick::kPsiBound, psi)) {
                r += " psi (radians) " + Bits(psi);
                EXPECT_EQ(Bits(psi), Bits(exact.PsiRadians())) << builds[b].name << " " << Bits(p);
            }
            if (tarvik::crmath::RoundSurely(v.z, tarvik::zonequick::kZoneBound, z)) {
                r += " z " + Bits(z);
                EXPECT_EQ(Bits(z), Bits(exact.Z())) << builds[b].name << " " << Bits(p);
            }
            if (DecimalDigits::RoundPair(v.psiDegrees.hi, v.psiDegrees.lo, tarvik::zonequick::kPsiBound, 15, psiText)) {
                r += " psi text " + Text(psiText);
                EXPECT_EQ(Text(psiText), exact.PsiText(15)) << builds[b].name << " " << Bits(p);
            }
            if (DecimalDigits::RoundPair(v.z.hi, v.z.lo, tarvik::zonequick::kZoneBound, 15, zText)) {
                r += " z text " + Text(zText);
                EXPECT_EQ(Text(zText), exact.ZText(15)) << builds[b].name << " " << Bits(p);
            }
            decided += !r.empty();
        }
        EXPECT_EQ(results[0], results[1]) << "phi = " << Bits(p);
        ++compared;
    }
    EXPECT_GE(compared, 200);
    EXPECT_GT(decided, 0);
}

// Random latitudes: evenly over [-90, 90], any double (beyond the poles), and log-evenly in
// magnitude from 1e-300 to 90 degrees of both signs. A quick run by default; the soak run takes
// TARVIK_ZONE_LATITUDES (10^6) and TARVIK_ZONE_TINY_LATITUDES (10^5).
TEST(ZoneExactness, RandomLatitudes) {
    const long count = Count("TARVIK_ZONE_LATITUDES", 20000);
    const long tiny = Count("TARVIK_ZONE_TINY_LATITUDES", 5000);
    std::mt19937_64 generator(20261214);
    std::uniform_real_distribution<double> even(-90.0, 90.0);
    std::uniform_real_distribution<double> exponent(-300.0, std::log10(90.0));
    std::vector<double> latitudes;
    for (long i = 0; i < count; ++i) latitudes.push_back(even(generator));
    EXPECT_EQ(CheckAll(ZoneCalculation::Bessel(), Bessel(), latitudes, "even"), 0);
    latitudes.clear();
    for (long i = 0; i < count / 20; ++i) {
        double phi;
        do {
            phi = std::bit_cast<double>(generator());
        } while (!std::isfinite(phi));
        latitudes.push_back(phi);
    }
    EXPECT_EQ(CheckAll(ZoneCalculation::Bessel(), Bessel(), latitudes, "any double"), 0);
    latitudes.clear();
    for (long i = 0; i < tiny; ++i) latitudes.push_back((i % 2 ? -1 : 1) * std::pow(10.0, exponent(generator)));
    EXPECT_EQ(CheckAll(ZoneCalculation::Bessel(), Bessel(), latitudes, "log-even"), 0);
}

// psi(-phi) = -psi(phi) and z(-phi) = -z(phi), bit for bit and digit for digit.
TEST(ZoneExactness, OddInLatitude) {
    std::mt19937_64 generator(5);
    std::uniform_real_distribution<double> exponent(-320.0, 2.5);
    for (int i = 0; i < 20000; ++i) {
        const double phi = std::pow(10.0, exponent(generator));
        const ZoneResult north = ZoneCalculation::Bessel().Calculate(phi, 15);
        const ZoneResult south = ZoneCalculation::Bessel().Calculate(-phi, 15);
        ASSERT_EQ(Bits(south.psiDegrees), Bits(-north.psiDegrees)) << phi;
        ASSERT_EQ(Bits(south.psi), Bits(-north.psi)) << phi;
        ASSERT_EQ(Bits(south.z), Bits(-north.z)) << phi;
        DecimalDigits psi = north.psiText, z = north.zText;
        psi.negative = !psi.negative;
        z.negative = !z.negative;
        ASSERT_EQ(south.psiText, psi) << phi;
        ASSERT_EQ(south.zText, z) << phi;
    }
}

// The named ellipsoids and others far from the Earth's (Jupiter's flattening, and an extreme
// one), which the exact evaluation alone answers.
TEST(ZoneExactness, OtherEllipsoids) {
    struct Row {
        const char* a;
        const char* f;
    };
    const Row rows[] = {{"6378137", "1/298.257222101"}, {"6378137", "1/298.257223563"}, {"71492000", "0.06487"},
                        {"1", "0.5"},                     {"6.378137e6", "0.0033"}};
    std::mt19937_64 generator(11);
    std::uniform_real_distribution<double> even(-90.0, 90.0);
    for (const Row& row : rows) {
        const ZoneCalculation zone(tarvik::EllipsoidDefinition{row.a, row.f});
        MpfrZone exact(row.a, row.f);
        std::vector<double> latitudes = {1e-200, 1e-12, 0.5, 45.0, 89.999, 90.0, 200.0};
        for (int i = 0; i < 300; ++i) latitudes.push_back(even(generator));
        EXPECT_EQ(CheckAll(zone, exact, latitudes, row.f), 0) << row.a << " " << row.f;
    }
    // The names give their standards' definitions.
    EXPECT_EQ(tarvik::Ellipsoids::ByName("grs80")->flattening, "1/298.257222101");
    EXPECT_EQ(tarvik::Ellipsoids::ByName("wgs84")->flattening, "1/298.257223563");
}

// Near the equator psi in degrees tends to (1 - f)^2 phi, a rational number, from above. Where
// 1 - f is a ratio of short whole numbers u / v, the limit is a midpoint between two doubles at the
// latitudes phi = t v^2 2^j with u^2 t an odd number of 54 bits (or, for the subnormals, any odd
// number at 2^-1075): these are searched out for a few short flattenings, at latitudes from 1E-29
// degrees down to the subnormals, where psi lies closer to the midpoint than 512 bits can tell. MPFR
// works at 3000 bits, beyond the limit's distance from psi there.
TEST(ZoneExactness, MidpointLimitsOfShortFlattenings) {
    struct Row {
        const char* f;
        std::uint64_t u, v;  // 1 - f = u / v
    };
    const Row rows[] = {{"0.3", 7, 10}, {"0.0034", 4983, 5000}, {"0.25", 3, 4}, {"0.02", 49, 50}, {"1/300", 299, 300}};
    for (const Row& row : rows) {
        const std::uint64_t u2 = row.u * row.u;
        const std::uint64_t v2 = row.v * row.v;
        std::uint64_t w = v2;  // the odd part of v^2
        while (w % 2 == 0) w /= 2;
        std::vector<double> latitudes;
        // The smallest odd t with u^2 t of 54 bits, and the next ones whose latitude is a double.
        std::uint64_t t = ((1ULL << 53) + u2 - 1) / u2 | 1;
        for (int found = 0; found < 5; t += 2) {
            if (w * t >= (1ULL << 53)) continue;
            ++found;
            for (const double target : {1e-29, 6.9e-77, 1e-120, 1e-200, 1e-290}) {
                const double base = static_cast<double>(t) * static_cast<double>(v2);  // exact
                const int j = static_cast<int>(std::lround(std::log2(target / base)));
                latitudes.push_back(std::ldexp(base, j));
            }
        }
        for (const std::uint64_t odd : {1, 3, 5, 11}) latitudes.push_back(std::ldexp(static_cast<double>(odd * v2), -1075));
        const std::size_t positive = latitudes.size();
        for (std::size_t i = 0; i < positive; ++i) latitudes.push_back(-latitudes[i]);
        const ZoneCalculation zone(tarvik::EllipsoidDefinition{"6378137", row.f});
        MpfrZone exact("6378137", row.f, 3000);
        EXPECT_EQ(CheckAll(zone, exact, latitudes, row.f), 0) << row.f;
    }
    // A midpoint between two texts needs many fives in v: with 1 - f = 5^-160 (f written with its
    // 160 decimals) the limit 5^-320 phi at phi = (2d + 1) 2^-321 is (2d + 1) 10^-320 / 2, the
    // midpoint after the 15-digit text d 10^-320 (d = 10^15 - 1 carries into a new digit).
    const char* nearOne =
        "0.99999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
        "99999999999998538498362669097081796315167283716980344067457024";
    std::vector<double> latitudes;
    for (const double d : {1e14, 123456789012345.0, 5e14, 999999999999999.0}) {
        latitudes.push_back(std::ldexp(2 * d + 1, -321));
        latitudes.push_back(-std::ldexp(2 * d + 1, -321));
    }
    MpfrZone exact("6378137", nearOne, 3000);
    EXPECT_EQ(CheckAll(ZoneCalculation(tarvik::EllipsoidDefinition{"6378137", nearOne}), exact, latitudes, "1 - 5^-160"), 0);
}

// The failures of the adopted steps: an infinite latitude at the arc tangent's argument, NaN at
// the degree conversion, and a z beyond the largest double (a huge ellipsoid) at the final
// product; the same ellipsoid's small zones are still there.
TEST(ZoneExactness, FailuresAsTheAdoptedSteps) {
    using tarvik::FloatingPointError;
    struct Row {
        const ZoneCalculation& zone;
        double phi;
        const char* step;
        int flag;
    };
    const ZoneCalculation huge(tarvik::EllipsoidDefinition{"1e200", "0.5"});
    const double inf = std::numeric_limits<double>::infinity();
    const Row rows[] = {
        {ZoneCalculation::Bessel(), inf, "the argument of the arc tangent", FloatingPointError::kInvalid},
        {ZoneCalculation::Bessel(), -inf, "the argument of the arc tangent", FloatingPointError::kInvalid},
        {ZoneCalculation::Bessel(), std::nan(""), "the product of the degree-to-radian conversion",
         FloatingPointError::kInvalid},
        {huge, 45.0, "the final product", FloatingPointError::kOverflow},
    };
    for (const Row& row : rows) {
        try {
            row.zone.Calculate(row.phi, 15);
            ADD_FAILURE() << "no error for phi = " << row.phi;
        } catch (const FloatingPointError& error) {
            EXPECT_EQ(error.step(), row.step) << row.phi;
            EXPECT_EQ(error.flags(), row.flag) << row.phi;
        }
    }
    MpfrZone exact("1e200", "0.5");
    EXPECT_EQ(Differences(huge, exact, 1e-250), "");
}
