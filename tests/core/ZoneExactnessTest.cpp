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
    std::ifstream file(TARVIK_HARDEST_LATITUDES);
    ASSERT_TRUE(file) << TARVIK_HARDEST_LATITUDES;
    std::vector<double> latitudes;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        const double phi = std::strtod(line.c_str(), nullptr);
        latitudes.push_back(phi);
        latitudes.push_back(-phi);
    }
    ASSERT_GE(latitudes.size(), 200u);
    EXPECT_EQ(CheckAll(ZoneCalculation::Bessel(), Bessel(), latitudes, "hardest"), 0);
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
