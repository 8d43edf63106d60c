#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "cli/LatitudeText.h"

using tarvik::cli::LatitudeText;

namespace {

struct Accepted {
    const char* text;
    double degrees;  // the double nearest the exact value, written with more digits than it holds
};

// Each form a person writes, with the exact value of what it says.
const Accepted kAccepted[] = {
    {"52.5", 52.5},
    {"-33.87", -33.87},
    {"  45  ", 45.0},
    {"+7", 7.0},
    {".5", 0.5},
    {"5.25e1", 52.5},
    {"525E-1", 52.5},
    {"-0", -0.0},
    {"1e308", 1e308},
    {"52.5N", 52.5},
    {"S 33.87", -33.87},
    {"n52", 52.0},
    {"52\u00B030'15.5\"N", 52.5043055555555555555555555556},
    {"52d30'15.5\"", 52.5043055555555555555555555556},
    {"52:30:15.5", 52.5043055555555555555555555556},
    {"52 30 15.5 S", -52.5043055555555555555555555556},
    {"52\u00B0 30\u2032 15.5\u2033", 52.5043055555555555555555555556},
    {"52\u00B030'15.5''", 52.5043055555555555555555555556},
    {"52:30", 52.5},
    {"52\u00B030'", 52.5},
    {"52\u00B030", 52.5},
    {"-33 52 10.25", -33.8695138888888888888888888889},
    {"12 34.5", 12.575},
    {"0 0 0.1", 0.0000277777777777777777777777777778},
    {"89 59 59.999", 89.9999997222222222222222222222},
    {"52.5\u00B0", 52.5},
    {"\u221233.87", -33.87},
};

struct Refused {
    const char* text;
    const char* reason;  // a part of the reason given
};

const Refused kRefused[] = {
    {"", "empty"},
    {"   ", "empty"},
    {"52d3x", "unexpected \"x\""},
    {"52.5 abc", "unexpected \"a\""},
    {"52,5", "\",\" is not the decimal separator \".\""},
    {"52,520", "\",\" is not the decimal separator"},
    {"5.2.3", "second decimal separator"},
    {"-52S", "a sign and a hemisphere letter"},
    {"+52N", "a sign and a hemisphere letter"},
    {"N52S", "two hemisphere letters"},
    {"52E", "longitude"},
    {"W 13", "longitude"},
    {"52\u00B060'", "minutes must be below 60"},
    {"52:30:60", "seconds must be below 60"},
    {"52.5:30", "degrees must be whole"},
    {"52:30.5:10", "minutes must be whole"},
    {"30'", "out of order"},
    {"52\u00B015\"", "out of order"},
    {"52:30'", "mixes"},
    {"52 30:15", "mixes"},
    {"52 30 15 2", "unexpected"},
    {"1e400", "out of range"},
    {"inf", "not a finite number"},
    {"-NaN", "not a finite number"},
    {"52:3e1", "exponent"},
    {"N", "no digits"},
    {"52:", "ends after a separator"},
    {"0x1p3", "unexpected \"x\""},
    {"52\x1B[31m", "unexpected \"\\x1B\""},
    {"52\xB0", "unexpected \"\\xB0\""},
    {"1234567890123456:30", "too many digits"},
};

// Seconds with many decimals, where D + M/60 + S/3600 as a fraction of whole numbers passes
// 2^53 and a division of doubles is a unit in the last place off. The degrees are the nearest
// double to the exact rational value, from Python's fractions (float(Fraction(n, d)) rounds once).
struct ExactRow {
    const char* text;
    double degrees;
};
const ExactRow kManyDecimals[] = {
    {"83\u00B035'1.82094166531\"", 0x1.4e55d9ee2571ep+6},
    {"14\u00B020'28.242114755874884\"", 0x1.caeaeee415bedp+3},
    {"78\u00B054'19.7642361454285\"", 0x1.3b9f38c9aa59ap+6},
    {"69\u00B010'15.591414472811\"", 0x1.14af19ffb2bb8p+6},
    {"3\u00B043'11.804228637741\"", 0x1.dc272d9464c02p+1},
    {"20\u00B027'30.9402867257431\"", 0x1.47566736317e3p+4},
    {"8\u00B037'41.352335277505292\"", 0x1.1419d536f1559p+3},
    {"40\u00B042'31.81124143487758\"", 0x1.45abb272a448dp+5},
};

}  // namespace

TEST(LatitudeText, DegreesMinutesAndSecondsAreRoundedOnceHoweverManyDecimals) {
    const LatitudeText reader;
    for (const ExactRow& row : kManyDecimals) {
        const LatitudeText::Result result = reader.Read(row.text);
        ASSERT_TRUE(result.ok()) << row.text << ": " << result.error;
        EXPECT_EQ(result.degrees, row.degrees) << row.text;
    }
}

TEST(LatitudeText, ReadsEachFormAsTheExactValueItSays) {
    const LatitudeText reader;
    for (const Accepted& row : kAccepted) {
        const LatitudeText::Result result = reader.Read(row.text);
        EXPECT_TRUE(result.ok()) << row.text << ": " << result.error;
        EXPECT_EQ(result.degrees, row.degrees) << row.text;
        EXPECT_EQ(std::signbit(result.degrees), std::signbit(row.degrees)) << row.text;
    }
}

TEST(LatitudeText, RefusesWhatCouldBeReadInMoreThanOneWay) {
    const LatitudeText reader;
    for (const Refused& row : kRefused) {
        const LatitudeText::Result result = reader.Read(row.text);
        EXPECT_FALSE(result.ok()) << row.text << " read as " << result.degrees;
        EXPECT_NE(result.error.find(row.reason), std::string::npos) << row.text << ": " << result.error;
    }
}

// With the user's separator, that separator alone separates the fraction; the full stop is then
// what a group separator would be, and is refused.
TEST(LatitudeText, ReadsTheUsersDecimalSeparatorOnly) {
    const LatitudeText comma(",");
    EXPECT_EQ(comma.Read("52,5").degrees, 52.5);
    EXPECT_EQ(comma.Read("-5,25e1").degrees, -52.5);
    EXPECT_EQ(comma.Read("52 30 15,5").degrees, 52.5043055555555555555555555556);
    EXPECT_NE(comma.Read("52.5").error.find("\".\" is not the decimal separator \",\""), std::string::npos);
    EXPECT_NE(comma.Read("52.520").error.find("is not the decimal separator"), std::string::npos);

    const LatitudeText arabic("\u066B");
    EXPECT_EQ(arabic.Read("52\u066B5").degrees, 52.5);
    EXPECT_FALSE(arabic.Read("52.5").ok());
    EXPECT_FALSE(arabic.Read("52,5").ok());
}
