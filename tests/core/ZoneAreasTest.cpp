// The band area, the cell area, the authalic latitude and its inverse, the latitude of a zone area
// against MPFR (tests/support/MpfrAreas.h, the plain definitions at a precision that outlasts
// their cancellation): every double the one nearest the exact value, every text of 15 digits (and a
// few of fewer) the exact value rounded, for bands of widths 10^-12 to 180 degrees at every
// latitude, bands ending at the poles and crossing the equator, cells of 1" and 1/120 degree, the
// inverses near the pole and near the equator, both signs, the hardest cases that a search found
// (tests/core/data/hardest_areas.txt), the tiling of a whole 1-degree grid, the other ellipsoids,
// and the errors of arguments out of range.
#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <mpfr.h>

#include "MpfrAreas.h"
#include "ResultTexts.h"
#include "core/Ellipsoids.h"
#include "core/ZoneCalculation.h"

namespace {

using tarvik::ZoneCalculation;
using tarvik::ZoneValue;

MpfrAreas& BesselAreas() {
    static MpfrAreas exact("6377397.155", "0.003342773182");
    return exact;
}

// The difference between ours and MPFR's, as a message; empty where they agree.
std::string Difference(const ZoneValue& ours, const MpfrAreas::Value& exact, const std::string& what) {
    std::string message;
    if (Bits(ours.value) != Bits(exact.value)) message += " double " + Bits(ours.value) + " (exact: " + Bits(exact.value) + ")";
    if (Text(ours.text) != exact.text) message += " text " + Text(ours.text) + " (exact: " + exact.text + ")";
    return message.empty() ? message : what + ":" + message;
}

// Counts the cases that differ and reports the first few.
struct Tally {
    long wrong = 0;
    long cases = 0;
    void Check(const ZoneValue& ours, const MpfrAreas::Value& exact, const std::string& what) {
        ++cases;
        const std::string message = Difference(ours, exact, what);
        if (!message.empty() && ++wrong <= 8) ADD_FAILURE() << message;
    }
};

std::string Name(const char* function, double a, double b = NAN) {
    return std::string(function) + "(" + Bits(a) + (std::isnan(b) ? "" : ", " + Bits(b)) + ")";
}

// Latitudes at which bands begin: the poles, the equator and next to them, and every 7.5 degrees.
std::vector<double> BandStarts() {
    std::vector<double> starts = {-90.0, std::nextafter(-90.0, 0.0), -89.99, -1e-9, -0.0, 0.0, 1e-12, 1e-300,
                                  std::nextafter(90.0, 0.0), 89.99, 90.0, 60.0, 45.0, 52.5};
    for (double phi = -82.5; phi < 90.0; phi += 7.5) starts.push_back(phi);
    return starts;
}

std::vector<double> BandWidths() {
    std::vector<double> widths = {180.0, 90.0, 1.0 / 120, 1.0 / 3600, 1e-300};
    for (int k = -12; k <= 1; ++k) widths.push_back(std::pow(10.0, k));
    return widths;
}

}  // namespace

// Bands of widths 10^-12 to 180 degrees from every start, upwards and downwards (the signed area),
// within the poles: ending at them, crossing the equator.
TEST(ZoneAreas, BandsOfEveryWidthAtEveryLatitude) {
    const ZoneCalculation& zone = ZoneCalculation::Bessel();
    Tally tally;
    for (const double start : BandStarts()) {
        for (const double width : BandWidths()) {
            for (const double sign : {1.0, -1.0}) {
                const double end = start + sign * width;
                if (!(std::fabs(end) <= 90.0)) continue;
                tally.Check(zone.BandArea(start, end, 15), BesselAreas().Band(start, end), Name("band", start, end));
            }
        }
        // To each pole and across the equator to its mirror.
        tally.Check(zone.BandArea(start, 90.0, 15), BesselAreas().Band(start, 90.0), Name("band", start, 90.0));
        tally.Check(zone.BandArea(-90.0, start, 15), BesselAreas().Band(-90.0, start), Name("band", -90.0, start));
        tally.Check(zone.BandArea(-start, start, 15), BesselAreas().Band(-start, start), Name("band", -start, start));
    }
    EXPECT_EQ(tally.wrong, 0) << "of " << tally.cases;
    // Equal parallels are no band, and the order gives the sign, bit for bit.
    EXPECT_EQ(Bits(zone.BandArea(52.5, 52.5, 15).value), Bits(0.0));
    EXPECT_EQ(Text(zone.BandArea(-0.0, 0.0, 15).text), "0e0");
    EXPECT_EQ(zone.BandArea(10.0, 60.0, 0).value, -zone.BandArea(60.0, 10.0, 0).value);
}

// A text of fewer digits is the exact value rounded too.
TEST(ZoneAreas, TextsOfFewerDigits) {
    const ZoneCalculation& zone = ZoneCalculation::Bessel();
    Tally tally;
    for (int digits = 1; digits <= 15; ++digits) {
        tally.Check(zone.BandArea(60.0, 60.0001, digits), BesselAreas().Band(60.0, 60.0001, digits), "band digits " + std::to_string(digits));
        tally.Check(zone.AuthalicLatitude(52.5, digits), BesselAreas().Authalic(52.5, digits), "authalic digits " + std::to_string(digits));
        tally.Check(zone.InverseAuthalicLatitude(52.5, digits), BesselAreas().InverseAuthalic(52.5, digits),
                    "inverse authalic digits " + std::to_string(digits));
        tally.Check(zone.LatitudeOfZoneArea(1e14, digits), BesselAreas().LatitudeOfZoneArea(1e14, digits),
                    "latitude of zone digits " + std::to_string(digits));
    }
    EXPECT_EQ(tally.wrong, 0);
}

// Cells of 1" and 1/120 degree at the equator, at 45 degrees and next to the pole, in both
// hemispheres, at longitudes whose difference is no double (taken exactly), and the whole circle.
TEST(ZoneAreas, CellsOfOneSecondAndHalfAMinute) {
    const ZoneCalculation& zone = ZoneCalculation::Bessel();
    Tally tally;
    for (const double size : {1.0 / 3600, 1.0 / 120}) {
        for (const double phi : {0.0, 45.0, 89.99, -45.0, -89.99 - size}) {
            for (const double lambda : {0.0, -180.0, 13.4, 179.9}) {
                const double east = lambda + size;
                tally.Check(zone.CellArea(phi, phi + size, lambda, east, 15), BesselAreas().Cell(phi, phi + size, lambda, east),
                            Name("cell", phi, lambda));
            }
        }
    }
    tally.Check(zone.CellArea(-90.0, 90.0, -180.0, 180.0, 15), BesselAreas().Cell(-90.0, 90.0, -180.0, 180.0), "the whole surface");
    tally.Check(zone.CellArea(10.0, 11.0, 1e-300, 1.0, 15), BesselAreas().Cell(10.0, 11.0, 1e-300, 1.0), "a width that is no double");
    // Widths and cells so narrow that their pair arithmetic would leave the normal range, down to
    // the smallest subnormal width and cells that round to the subnormals or to 0.
    for (const double width : {1e-250, 1e-290, 1e-300, 2.2250738585072014e-308, 1e-310, 1e-320, 4.9406564584124654e-324}) {
        for (const auto& [south, north] : {std::pair{10.0, 20.0}, std::pair{1e-20, 2e-20}, std::pair{-90.0, 90.0}}) {
            const MpfrAreas::Value exact = BesselAreas().Cell(south, north, 0.0, width);
            tally.Check(zone.CellArea(south, north, 0.0, width, 15), exact, Name("cell", south, width));
            // The double alone, which the quick evaluation may decide without the text.
            EXPECT_EQ(Bits(zone.CellArea(south, north, 0.0, width, 0).value), Bits(exact.value)) << Name("cell", south, width);
        }
    }
    EXPECT_EQ(tally.wrong, 0) << "of " << tally.cases;
}

// The cells tile the surface: the exact sum of the doubles of all the cells of a whole 1-degree
// grid lies within the sum of their half units in the last place of twice z(90).
TEST(ZoneAreas, CellsOfAOneDegreeGridTileTheSurface) {
    const ZoneCalculation& zone = ZoneCalculation::Bessel();
    mpfr_t sum, allowance, surface;
    mpfr_inits2(2200, sum, allowance, surface, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_ui(sum, 0, MPFR_RNDN);
    mpfr_set_ui(allowance, 0, MPFR_RNDN);
    // Every cell of a row has the width 1 exactly and so the same double (the first and the last
    // column are compared); the row's 360 are added up.
    for (int row = -90; row < 90; ++row) {
        const double cell = zone.CellArea(row, row + 1, -180.0, -179.0, 0).value;
        ASSERT_EQ(Bits(cell), Bits(zone.CellArea(row, row + 1, 179.0, 180.0, 0).value)) << row;
        const double ulp = std::nextafter(cell, INFINITY) - cell;
        for (int column = -180; column < 180; ++column) {
            mpfr_add_d(sum, sum, cell, MPFR_RNDN);  // exact at this precision
            mpfr_add_d(allowance, allowance, ulp / 2, MPFR_RNDN);
        }
    }
    // 2 z(90) to 700 bits, from the band from pole to pole.
    const MpfrAreas::Value whole = BesselAreas().Band(-90.0, 90.0);
    mpfr_set_d(surface, whole.value, MPFR_RNDN);
    const ZoneValue polar = zone.BandArea(-90.0, 90.0, 0);
    EXPECT_EQ(Bits(polar.value), Bits(whole.value));
    // The exact surface is within half a unit of its double: |sum - surface| <= allowance + ulp/2.
    mpfr_sub(sum, sum, surface, MPFR_RNDN);
    mpfr_abs(sum, sum, MPFR_RNDN);
    const double ulp = std::nextafter(whole.value, INFINITY) - whole.value;
    mpfr_add_d(allowance, allowance, ulp / 2, MPFR_RNDN);
    EXPECT_LE(mpfr_cmp(sum, allowance), 0) << mpfr_get_d(sum, MPFR_RNDN) << " > " << mpfr_get_d(allowance, MPFR_RNDN);
    mpfr_clears(sum, allowance, surface, static_cast<mpfr_ptr>(nullptr));
}

// The authalic latitude and its inverse: a grid of decimals, random latitudes, the equator's tiny
// ones down to subnormals and the pole's last doubles, both signs.
TEST(ZoneAreas, AuthalicLatitudeAndItsInverse) {
    const ZoneCalculation& zone = ZoneCalculation::Bessel();
    std::vector<double> latitudes = {0.0, -0.0, 90.0, -90.0, 1e-12, 1e-300, 4.9e-324, 2.2250738585072014e-308, 45.0,
                                     89.99, 89.9999999, std::nextafter(90.0, 0.0), std::nextafter(std::nextafter(90.0, 0.0), 0.0)};
    for (double phi = 0.5; phi < 90.0; phi += 1.25) latitudes.push_back(phi);
    // Towards the pole, log-evenly, where the latitudes crowd into the last doubles.
    for (int k = 1; k <= 14; ++k) latitudes.push_back(90.0 - std::pow(10.0, -k));
    std::mt19937_64 generator(20270103);
    std::uniform_real_distribution<double> even(-90.0, 90.0);
    for (int i = 0; i < 150; ++i) latitudes.push_back(even(generator));
    Tally tally;
    for (const double x : latitudes) {
        for (const double phi : {x, -x}) {
            tally.Check(zone.AuthalicLatitude(phi, 15), BesselAreas().Authalic(phi), Name("authalic", phi));
            tally.Check(zone.InverseAuthalicLatitude(phi, 15), BesselAreas().InverseAuthalic(phi), Name("inverse authalic", phi));
        }
    }
    EXPECT_EQ(tally.wrong, 0) << "of " << tally.cases;
}

// The latitude of a zone area: areas over the whole range, tiny ones, and the last doubles below
// z(90), where z flattens and the latitude comes within 10^-7 degrees of the pole.
TEST(ZoneAreas, LatitudeOfZoneArea) {
    const ZoneCalculation& zone = ZoneCalculation::Bessel();
    const double polar = BesselAreas().Polar();
    // The double nearest z(90) may lie above it; the ones below it that are areas.
    double below = polar;
    while (true) {
        try {
            zone.LatitudeOfZoneArea(below, 0);
            break;
        } catch (const std::invalid_argument&) {
            below = std::nextafter(below, 0.0);
        }
    }
    std::vector<double> areas = {0.0, 1.0, 4.9e-324, 1e-300, 1e-12, 443032721.723432, 1e14, polar / 2, below};
    for (int k = 1; k <= 16; ++k) areas.push_back(polar * (1.0 - std::pow(10.0, -k)));
    for (int i = 1; i <= 20; ++i) {
        below = std::nextafter(below, 0.0);
        areas.push_back(below);
    }
    std::mt19937_64 generator(20270104);
    std::uniform_real_distribution<double> even(0.0, polar);
    std::uniform_real_distribution<double> exponent(-300.0, 14.0);
    for (int i = 0; i < 100; ++i) areas.push_back(even(generator));
    for (int i = 0; i < 40; ++i) areas.push_back(std::pow(10.0, exponent(generator)));
    Tally tally;
    for (const double a : areas) {
        for (const double z : {a, -a}) {
            tally.Check(zone.LatitudeOfZoneArea(z, 15), BesselAreas().LatitudeOfZoneArea(z), Name("latitude of zone", z));
        }
    }
    EXPECT_EQ(tally.wrong, 0) << "of " << tally.cases;
    // z(phi) back to phi: the zone's double lies within half a unit of z(phi), whose latitude is phi
    // to within a unit or so; near the equator exactly phi.
    EXPECT_EQ(zone.LatitudeOfZoneArea(zone.Calculate(1e-9, 0).z, 0).value, 1e-9);
}

// The hardest cases that tests/core/HardestAreas.cpp found: the values nearest a midpoint between
// two doubles and between two 15-digit texts, for each function.
TEST(ZoneAreas, HardestCases) {
    std::ifstream file(TARVIK_HARDEST_AREAS);
    ASSERT_TRUE(file) << TARVIK_HARDEST_AREAS;
    const ZoneCalculation& zone = ZoneCalculation::Bessel();
    Tally tally;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string function, first, second;
        fields >> function >> first >> second;  // the second argument is 0 for one-argument functions
        const double a = std::strtod(first.c_str(), nullptr);
        const double b = std::strtod(second.c_str(), nullptr);
        if (function == "band") {
            tally.Check(zone.BandArea(a, b, 15), BesselAreas().Band(a, b), Name("band", a, b));
            tally.Check(zone.BandArea(-a, -b, 15), BesselAreas().Band(-a, -b), Name("band", -a, -b));
        } else if (function.rfind("cell-", 0) == 0) {
            const double width = 1.0 / std::stoi(function.substr(5));
            tally.Check(zone.CellArea(a, b, 0.0, width, 15), BesselAreas().Cell(a, b, 0.0, width), Name("cell", a, b));
            tally.Check(zone.CellArea(-a, -b, -width, 0.0, 15), BesselAreas().Cell(-a, -b, -width, 0.0), Name("cell", -a, -b));
        } else if (function == "authalic") {
            tally.Check(zone.AuthalicLatitude(a, 15), BesselAreas().Authalic(a), Name("authalic", a));
            tally.Check(zone.AuthalicLatitude(-a, 15), BesselAreas().Authalic(-a), Name("authalic", -a));
        } else if (function == "inverse-authalic") {
            tally.Check(zone.InverseAuthalicLatitude(a, 15), BesselAreas().InverseAuthalic(a), Name("inverse authalic", a));
        } else if (function == "latitude-of-zone") {
            tally.Check(zone.LatitudeOfZoneArea(a, 15), BesselAreas().LatitudeOfZoneArea(a), Name("latitude of zone", a));
        } else {
            ADD_FAILURE() << "unknown function in the fixture: " << function;
        }
    }
    EXPECT_GE(tally.cases, 100);
    EXPECT_EQ(tally.wrong, 0) << "of " << tally.cases;
}

// Random arguments: bands of log-even widths from 1e-12 to 180 degrees at even latitudes, authalic
// latitudes over the sphere and log-evenly down to 1e-300, their inverses and zone areas. A quick
// run by default; TARVIK_AREA_ARGUMENTS sets the bands' count (the others a tenth and a hundredth
// of it).
TEST(ZoneAreas, RandomArguments) {
    const char* text = std::getenv("TARVIK_AREA_ARGUMENTS");
    const long count = text ? std::atol(text) : 3000;
    const ZoneCalculation& zone = ZoneCalculation::Bessel();
    std::mt19937_64 generator(20270105);
    std::uniform_real_distribution<double> even(-90.0, 90.0);
    std::uniform_real_distribution<double> exponent(-12.0, std::log10(180.0));
    std::uniform_real_distribution<double> tiny(-300.0, 0.0);
    std::uniform_real_distribution<double> share(-1.0, 1.0);
    Tally tally;
    for (long i = 0; i < count; ++i) {
        const double phi1 = even(generator);
        const double phi2 = std::clamp(phi1 + (i % 2 ? 1 : -1) * std::pow(10.0, exponent(generator)), -90.0, 90.0);
        tally.Check(zone.BandArea(phi1, phi2, 15), BesselAreas().Band(phi1, phi2), Name("band", phi1, phi2));
        if (i % 10 == 0) {
            const double phi = i % 20 == 0 ? even(generator) : std::pow(10.0, tiny(generator));
            tally.Check(zone.AuthalicLatitude(phi, 15), BesselAreas().Authalic(phi), Name("authalic", phi));
        }
        if (i % 100 == 0) {
            const double xi = even(generator);
            tally.Check(zone.InverseAuthalicLatitude(xi, 15), BesselAreas().InverseAuthalic(xi), Name("inverse authalic", xi));
            const double z = share(generator) * 2.5e14;
            tally.Check(zone.LatitudeOfZoneArea(z, 15), BesselAreas().LatitudeOfZoneArea(z), Name("latitude of zone", z));
        }
    }
    EXPECT_EQ(tally.wrong, 0) << "of " << tally.cases;
}

// The other ellipsoids, and ones beyond the quick evaluations' range: f = 0.006, like the Earth's
// but with e^2 above 0.011, which the exact evaluation alone computes; f = 1/3; and f = 0.9, where
// the band's atanh series gives way to the logarithms' difference.
TEST(ZoneAreas, OtherEllipsoids) {
    std::vector<tarvik::EllipsoidDefinition> definitions = {*tarvik::Ellipsoids::ByName("grs80"), *tarvik::Ellipsoids::ByName("wgs84"),
                                                            {"6378137", "0.006"}, {"1", "0.9"}, {"6371000", "1/3"}};
    for (const tarvik::EllipsoidDefinition& definition : definitions) {
        const ZoneCalculation zone(definition);
        MpfrAreas exact(definition.semiMajorAxis.c_str(), definition.flattening.c_str());
        Tally tally;
        for (const double phi : {-90.0, -60.0, -1e-9, 0.0, 30.0, 52.5, 89.99, 90.0}) {
            for (const double width : {1e-9, 1.0 / 120, 30.0, 180.0}) {
                if (std::fabs(phi + width) <= 90.0) tally.Check(zone.BandArea(phi, phi + width, 15), exact.Band(phi, phi + width), Name("band", phi, width));
            }
            tally.Check(zone.AuthalicLatitude(phi, 15), exact.Authalic(phi), Name("authalic", phi));
            tally.Check(zone.InverseAuthalicLatitude(phi, 15), exact.InverseAuthalic(phi), Name("inverse authalic", phi));
        }
        for (const double share : {1e-20, 0.3, 0.999, 0.9999999999}) {
            const double z = share * exact.Polar();
            tally.Check(zone.LatitudeOfZoneArea(z, 15), exact.LatitudeOfZoneArea(z), Name("latitude of zone", z));
        }
        EXPECT_EQ(tally.wrong, 0) << definition.semiMajorAxis << " " << definition.flattening << ": of " << tally.cases;
    }
}

// Arguments out of range are errors that name them.
TEST(ZoneAreas, ArgumentsOutOfRange) {
    const ZoneCalculation& zone = ZoneCalculation::Bessel();
    auto message = [](auto call) -> std::string {
        try {
            call();
        } catch (const std::invalid_argument& error) {
            return error.what();
        }
        return "no error";
    };
    EXPECT_EQ(message([&] { zone.BandArea(10.0, 90.5, 0); }), "the latitude 90.5 is beyond the poles (-90 to 90)");
    EXPECT_EQ(message([&] { zone.BandArea(NAN, 10.0, 0); }), "the latitude nan is beyond the poles (-90 to 90)");
    EXPECT_NE(message([&] { zone.CellArea(0.0, 1.0, 10.0, 10.0, 0); }).find("is no cell"), std::string::npos);
    EXPECT_NE(message([&] { zone.CellArea(0.0, 1.0, 11.0, 10.0, 0); }).find("is no cell"), std::string::npos);
    EXPECT_NE(message([&] { zone.CellArea(0.0, 1.0, -180.0, 180.5, 0); }).find("is no cell"), std::string::npos);
    // 360 degrees and a hair more, which no double difference shows.
    EXPECT_NE(message([&] { zone.CellArea(0.0, 1.0, -1e-300, 360.0, 0); }).find("is no cell"), std::string::npos);
    EXPECT_EQ(message([&] { zone.CellArea(0.0, 1.0, 0.0, 360.0, 0); }), "no error");
    EXPECT_NE(message([&] { zone.CellArea(0.0, 1.0, -1e308, 1e308, 0); }).find("is no cell"), std::string::npos);
    EXPECT_NE(message([&] { zone.CellArea(0.0, 1.0, NAN, 1.0, 0); }).find("is no cell"), std::string::npos);
    EXPECT_EQ(message([&] { zone.AuthalicLatitude(-91.0, 0); }), "the latitude -91 is beyond the poles (-90 to 90)");
    EXPECT_EQ(message([&] { zone.InverseAuthalicLatitude(INFINITY, 0); }), "the authalic latitude inf is beyond the poles (-90 to 90)");
    EXPECT_NE(message([&] { zone.LatitudeOfZoneArea(3e14, 0); }).find("is beyond the pole's"), std::string::npos);
    EXPECT_NE(message([&] { zone.LatitudeOfZoneArea(NAN, 0); }).find("is beyond the pole's"), std::string::npos);
}

// No argument, in range or not, raises the invalid-operation, division-by-zero or overflow flag:
// the bindings report those flags as the caller's, and an error is thrown, not flagged. This holds
// as the project builds the computation (-ftrapping-math): the flag variants built without it
// (Clang's default) leave it out, for there Clang packs the sine kernel's conversion of its table
// index into a vector instruction whose other lane holds whatever the caller left in the register,
// which can raise the invalid-operation flag.
#ifndef TARVIK_FLAG_VARIANT
TEST(ZoneAreas, RaiseNoFloatingPointFlags) {
    const ZoneCalculation& zone = ZoneCalculation::Bessel();
    const double values[] = {0.0, -0.0, 1e-300, 4.9e-324, 45.0, 89.99, std::nextafter(90.0, 0.0), 90.0, -90.0, 90.5, 1e308,
                             INFINITY, NAN, 2.5e14, 3e14};
    const auto quietly = [](auto call) {
        try {
            call();
        } catch (const std::invalid_argument&) {
        }
    };
    std::feclearexcept(FE_ALL_EXCEPT);
    for (const double a : values) {
        for (const double b : values) {
            quietly([&] { zone.BandArea(a, b, 15); });
            quietly([&] { zone.CellArea(10.0, 11.0, a, b, 15); });
        }
        quietly([&] { zone.AuthalicLatitude(a, 15); });
        quietly([&] { zone.InverseAuthalicLatitude(a, 15); });
        quietly([&] { zone.LatitudeOfZoneArea(a, 15); });
        quietly([&] { zone.LatitudeOfZoneArea(-a, 15); });
    }
    EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), 0);
}
#endif
