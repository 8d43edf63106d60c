#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>

#include <gtest/gtest.h>

#include "PrintedValue.h"
#include "ReferenceRows.h"

#include "core/EllipsoidState.h"
#include "core/FloatingPointError.h"

using tarvik::EllipsoidState;
using tarvik::FloatingPointError;

namespace {

EllipsoidState Initialised() {
    EllipsoidState state;
    state.InitEllipsoidState();
    return state;
}

std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }

void ExpectMatchesPrinted(double printed, double actual, int digits, const char* what) {
    EXPECT_TRUE(WithinPrintedDigits(actual, printed, digits))
        << what << ": " << std::setprecision(17) << actual << " is not " << printed << " to " << digits << " digits";
}

}  // namespace

TEST(EllipsoidInit, AdoptedConstantsToTheLastBit) {
    const EllipsoidState state = Initialised();
    EXPECT_EQ(state.a, 6377397.155);
    EXPECT_EQ(state.f, 0.003342773182);
    // b is the adopted constant, not the product a * (1 - f), which is 0x41583F1BBD9ED4DA.
    EXPECT_EQ(Bits(state.b), 0x41583F1BBD9ED4DBu);
    // e from sqrt(1 - q^2) with q = 0.996657226818, not sqrt(2f - f^2) = 0.08169683122039497.
    EXPECT_EQ(Bits(state.e), 0x3FB4EA156247474Eu);
    EXPECT_EQ(Bits(state.pi), 0x400921FB54442D18u);  // the double nearest pi
    EXPECT_EQ(state.phi, 0.0);
    EXPECT_EQ(state.psi, 0.0);
}

// The computation takes the exact constants of the definition and the exact pi: none of the
// state's doubles a, b, f, e and pi enters it.
TEST(EllipsoidInit, TheStatesConstantsEnterNoComputation) {
    EllipsoidState reference = Initialised();
    EllipsoidState altered = Initialised();
    altered.a = 1.0;
    altered.f = 0.5;
    altered.b = 2.0;
    altered.e = 0.25;
    altered.pi = 3.0;
    reference.phi = altered.phi = 37.5;
    EXPECT_EQ(Bits(altered.CalculateZone()), Bits(reference.CalculateZone()));
    EXPECT_EQ(Bits(altered.psi), Bits(reference.psi));
}

void PrintTo(const ReferenceRow& row, std::ostream* out) { *out << "phi = " << row.phi; }

class ReferenceTable : public testing::TestWithParam<ReferenceRow> {};

INSTANTIATE_TEST_SUITE_P(PublishedRows, ReferenceTable, testing::ValuesIn(kReferenceRows),
    [](const testing::TestParamInfo<ReferenceRow>& info) {
        const double phi = info.param.phi;
        return (phi < 0 ? "minus" : "phi") + std::to_string(static_cast<int>(std::fabs(phi)));
    });

TEST_P(ReferenceTable, MatchesToTenDigits) {
    const ReferenceRow row = GetParam();
    EllipsoidState state = Initialised();
    state.phi = row.phi;
    const tarvik::ZoneResult result = state.CalculateZone(15);
    ExpectMatchesPrinted(row.psi, state.psi, 10, "psi");
    ExpectMatchesPrinted(row.psiDegrees, result.psiDegrees, 10, "psi in degrees");
    ExpectMatchesPrinted(row.z, result.z, 10, "z");
    EXPECT_EQ(state.phi, row.phi) << "phi is read, never changed";
}

TEST(CalculateZone, EquatorGivesExactZeros) {
    for (const double phi : {0.0, -0.0}) {
        EllipsoidState state = Initialised();
        state.psi = 1.0;
        state.phi = phi;
        const tarvik::ZoneResult result = state.CalculateZone(15);
        EXPECT_EQ(Bits(result.z), Bits(phi));
        EXPECT_EQ(Bits(state.psi), Bits(phi));
        EXPECT_EQ(result.zText.digits, "0");
        EXPECT_EQ(result.zText.negative, std::signbit(phi));
    }
}

TEST(CalculateZone, PoleAndItsAliases) {
    EllipsoidState state = Initialised();
    state.phi = 90.0;
    const tarvik::ZoneResult pole = state.CalculateZone(15);
    EXPECT_EQ(state.psi, state.Deg2Rad(90.0));  // the double nearest pi/2
    EXPECT_EQ(pole.psiDegrees, 90.0);
    EXPECT_EQ(pole.psiText.GForm(15), "90");
    ExpectMatchesPrinted(5.099507141e14, 2.0 * pole.z, 10, "whole surface");

    // 3pi/2 as a double lies below 3pi/2, so its tangent is positive: 270 behaves like +90,
    // and the degrees come out one unit below 90, the text 90.
    state.phi = 270.0;
    const tarvik::ZoneResult alias = state.CalculateZone(15);
    EXPECT_EQ(alias.psiDegrees, std::nextafter(90.0, 0.0));
    EXPECT_EQ(alias.psiText.GForm(15), "90");
}

TEST(CalculateZone, HalfTurnConversionIsExactlyPi) {
    const EllipsoidState state = Initialised();
    EXPECT_EQ(state.Deg2Rad(180.0), state.pi);
}

TEST(CalculateZone, TangentPeriodMapsLatitudesOntoEachOther) {
    // phi and phi - 180 differ only by the rounding of x, which the tangent magnifies little here.
    for (const double phi : {100.0, 135.0, 200.0, 359.0, -100.0}) {
        EllipsoidState shifted = Initialised();
        EllipsoidState base = Initialised();
        shifted.phi = phi;
        base.phi = phi - 180.0;
        const double zShifted = shifted.CalculateZone();
        const double zBase = base.CalculateZone();
        EXPECT_NEAR(shifted.psi, base.psi, 1e-14) << phi;
        EXPECT_NEAR(zShifted, zBase, 1e-13 * std::fabs(zBase) + 1e-3) << phi;
    }
}

// An infinite latitude fails where the adopted steps fail (the tangent of an infinite angle is
// NaN, flagged invalid), NaN at the first step it meets; phi and psi are kept.
TEST(CalculateZone, LatitudesThatAreNoNumbersFail) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double phi;
        const char* step;
    } rows[] = {{inf, "the argument of the arc tangent"},
                {-inf, "the argument of the arc tangent"},
                {std::numeric_limits<double>::quiet_NaN(), "the product of the degree-to-radian conversion"}};
    for (const auto& row : rows) {
        EllipsoidState state = Initialised();
        state.psi = 0.25;  // from an earlier calculation
        state.phi = row.phi;
        try {
            state.CalculateZone();
            ADD_FAILURE() << "no error for phi = " << row.phi;
        } catch (const FloatingPointError& error) {
            EXPECT_EQ(error.step(), row.step);
            EXPECT_EQ(error.flags(), FloatingPointError::kInvalid);
        }
        EXPECT_EQ(state.psi, 0.25);
        EXPECT_EQ(Bits(state.phi), Bits(row.phi));
    }
}

TEST(Rad2Deg, OverflowIsAnError) {
    const EllipsoidState state = Initialised();
    try {
        state.Rad2Deg(1e307);
        ADD_FAILURE() << "no error";
    } catch (const FloatingPointError& error) {
        EXPECT_TRUE(error.flags() & FE_OVERFLOW);
        EXPECT_NE(std::string(error.what()).find("overflow"), std::string::npos);
    }
    EXPECT_NO_THROW(state.Rad2Deg(3e306));
}

TEST(FloatingPointErrorFlags, StaleFlagsFromOtherCodeDoNotFailACalculation) {
    EllipsoidState state = Initialised();
    std::feraiseexcept(FE_INVALID | FE_OVERFLOW | FE_DIVBYZERO);
    state.phi = 45.0;
    EXPECT_NO_THROW(state.CalculateZone());
    std::feraiseexcept(FE_OVERFLOW);
    EXPECT_NO_THROW(state.Rad2Deg(state.psi));
}
