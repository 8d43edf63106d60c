#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <io.h>
#endif

#include "cli/DecimalGrid.h"
#include "cli/DelimitedRecord.h"
#include "cli/LineReader.h"
#include "cli/MessageText.h"
#include "cli/NumberText.h"
#include "cli/Utf8Text.h"
#include "cli/ZoneSettings.h"

using tarvik::cli::DecimalGrid;
using tarvik::cli::DelimitedRecord;
using tarvik::cli::LineReader;
using tarvik::cli::MessageText;
using tarvik::cli::NumberText;
using tarvik::cli::Utf8Text;

TEST(DecimalGrid, EachLatitudeIsTheDecimalNotASumOfDoubles) {
    DecimalGrid grid;
    ASSERT_EQ(grid.Set("0", "1", "0.1", ".", 1000), "");
    ASSERT_EQ(grid.Rows(), 11u);
    const double expected[] = {0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0};
    for (std::uint64_t row = 0; row < grid.Rows(); ++row) EXPECT_EQ(grid.At(row), expected[row]) << row;
    // What the grid avoids: 0.1 + 0.1 + 0.1 is 0.30000000000000004 in doubles, not 0.3.
}

// A step of a decimal over a whole number: each row the double nearest its exact multiple, which
// for whole multiples of 1/N is the division of the two whole numbers, rounded once by IEEE
// arithmetic; 90 itself on the grid.
TEST(DecimalGrid, FractionStepsGiveTheNearestDoubleOfEachMultiple) {
    DecimalGrid grid;
    ASSERT_EQ(grid.Set("-90", "90", "1/120", ".", 100000), "");
    ASSERT_EQ(grid.Rows(), 21601u);
    for (std::uint64_t row = 0; row < grid.Rows(); ++row) {
        ASSERT_EQ(grid.At(row), static_cast<double>(static_cast<long>(row) - 10800) / 120.0) << row;
    }
    DecimalGrid thirds;
    ASSERT_EQ(thirds.Set("0.5", "1", "0.1/3", ".", 1000), "");
    EXPECT_EQ(thirds.Rows(), 16u);
    EXPECT_EQ(thirds.At(1), 8.0 / 15.0);  // (1.5 + 0.1) / 3 = 8/15, rounded once
    EXPECT_EQ(thirds.At(15), 1.0);
    for (const char* bad : {"1/0", "1/", "1/x", "1/-3", "1/3.5", "1/2000000000"}) {
        EXPECT_NE(grid.Set("0", "1", bad, ".", 1000), "") << bad;
    }
}

TEST(NumberText, ReadDecimalTakesTheRunsSeparator) {
    EXPECT_EQ(NumberText::ReadDecimal("2.5E+14", "."), 2.5e14);
    EXPECT_EQ(NumberText::ReadDecimal(" +1e14\t", "."), 1e14);
    EXPECT_EQ(NumberText::ReadDecimal("-3", "."), -3.0);
    EXPECT_EQ(NumberText::ReadDecimal("2,5E+14", ","), 2.5e14);
    for (const char* bad : {"", "2,5", "++1", "1e400", "nan", "inf", "1 2", "0x10"}) {
        EXPECT_FALSE(NumberText::ReadDecimal(bad, ".")) << bad;
    }
    EXPECT_FALSE(NumberText::ReadDecimal("2.5", ","));  // the full stop is no separator then
}

TEST(DecimalGrid, RowsUpToTheEndWhereItLiesOnTheGrid) {
    struct Case {
        const char* from;
        const char* to;
        const char* step;
        std::uint64_t rows;
        double last;
    };
    const Case cases[] = {
        {"0", "90", "15", 7, 90.0},
        {"0", "1", "0.3", 4, 0.9},         // 1 is off the grid
        {"90", "-90", "-45", 5, -90.0},
        {"10", "10", "1", 1, 10.0},
        {"-1e-3", "1e-3", "5e-4", 5, 1e-3},
        {"0", "90", "0.5", 181, 90.0},
    };
    for (const Case& c : cases) {
        DecimalGrid grid;
        ASSERT_EQ(grid.Set(c.from, c.to, c.step, ".", 1000), "") << c.from << " " << c.to << " " << c.step;
        EXPECT_EQ(grid.Rows(), c.rows) << c.step;
        EXPECT_EQ(grid.At(grid.Rows() - 1), c.last) << c.step;
    }
    DecimalGrid comma;
    ASSERT_EQ(comma.Set("0", "1", "0,25", ",", 1000), "");
    EXPECT_EQ(comma.At(3), 0.75);
}

TEST(DecimalGrid, RefusesWhatMakesNoTable) {
    struct Case {
        const char* from;
        const char* to;
        const char* step;
        std::uint64_t maxRows;
        const char* reason;
    };
    const Case cases[] = {
        {"0", "90", "0", 1000, "the step is 0"},
        {"0", "90", "-1", 1000, "leads away"},
        {"90", "0", "1", 1000, "leads away"},
        {"0", "90", "0.001", 1000, "90001 rows, more than --max-rows 1000"},
        {"0", "90", "1e-9", 100000000, "more than --max-rows"},
        {"a", "90", "1", 1000, "--from \"a\" is not a decimal"},
        {"0", "52d30", "1", 1000, "--to \"52d30\" is not a decimal"},
        {"0", "90", "0,5", 1000, "--step \"0,5\" is not a decimal"},
        {"0", "1e40", "1e-40", 1000, "more digits"},
        {"1e308", "2e308", "1e307", 1000, "first latitude is beyond the poles"},
        {"80", "100", "10", 1000, "last latitude is beyond the poles"},
        {"-90.5", "0", "0.5", 1000, "first latitude is beyond the poles"},
    };
    for (const Case& c : cases) {
        DecimalGrid grid;
        const std::string reason = grid.Set(c.from, c.to, c.step, ".", c.maxRows);
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.from << " " << c.to << " " << c.step << ": " << reason;
        EXPECT_EQ(grid.Rows(), 0u) << c.from << " " << c.to << " " << c.step;
    }
    // The poles themselves are latitudes.
    DecimalGrid poles;
    EXPECT_EQ(poles.Set("-90", "90", "180", ".", 10), "");
    EXPECT_EQ(poles.At(1), 90.0);
}

TEST(DelimitedRecord, FieldsOfCsvAndTsv) {
    struct Case {
        const char* record;
        char delimiter;
        std::size_t index;
        const char* field;  // nullptr when the record has none
    };
    const Case cases[] = {
        {"A,52.5,3", ',', 1, "52.5"},
        {"A,\"52,5\",3", ',', 1, "52,5"},
        {"\"say \"\"hi\"\"\",45", ',', 0, "say \"hi\""},
        {"\"a,b\",45", ',', 1, "45"},
        {"a\t52 30\tx", '\t', 1, "52 30"},
        {",,", ',', 2, ""},
        {"only", ',', 1, nullptr},
        {"\"open,45", ',', 1, nullptr},
        {"\"a\"b,45", ',', 1, nullptr},
    };
    for (const Case& c : cases) {
        std::string field;
        const std::string problem = DelimitedRecord::Field(c.record, c.delimiter, c.index, field);
        if (c.field != nullptr) {
            EXPECT_EQ(problem, "") << c.record;
            EXPECT_EQ(field, c.field) << c.record;
        } else {
            EXPECT_NE(problem, "") << c.record;
        }
    }
    std::string out;
    DelimitedRecord::AppendField("52,5", ',', out);
    DelimitedRecord::AppendField("a\"b", '\t', out);
    DelimitedRecord::AppendField("plain", ',', out);
    EXPECT_EQ(out, "\"52,5\"\"a\"\"b\"plain");
}

namespace {

// The lines that a reader gives for content, reading chunk bytes at a time.
std::vector<std::string> LinesOf(const std::string& content, std::size_t chunk) {
    std::FILE* file = std::tmpfile();
    std::fwrite(content.data(), 1, content.size(), file);
    std::fflush(file);
    std::rewind(file);
#ifdef _WIN32
    LineReader reader(_fileno(file), chunk);
#else
    LineReader reader(fileno(file), chunk);
#endif
    std::vector<std::string> lines;
    LineReader::Line line;
    while (reader.Next(line)) lines.push_back(line.tooLong ? "<too long>" : std::string(line.text));
    std::fclose(file);
    return lines;
}

}  // namespace

// Wherever a read ends, the lines are the same: a byte-order mark at the start dropped, LF and
// CR LF ends, a last line without an end, and a line over the limit passed over.
TEST(LineReader, LinesWhereverAReadEnds) {
    const std::string tooLong(LineReader::kLongestLine + 1, '7');
    const std::string longest(LineReader::kLongestLine, '8');
    const std::string content = "\xEF\xBB\xBF" "52.5\r\n\n# note\n" + tooLong + "\r\n" + longest + "\r\n45\r\n-10";
    const std::vector<std::string> expected = {"52.5", "", "# note", "<too long>", longest, "45", "-10"};
    for (const std::size_t chunk : {1, 2, 3, 5, 4096, 65536}) {
        EXPECT_EQ(LinesOf(content, chunk), expected) << "chunk " << chunk;
    }
    EXPECT_EQ(LinesOf("", 7), std::vector<std::string>{});
    EXPECT_EQ(LinesOf("\xEF\xBB\xBF", 1), std::vector<std::string>{});
    EXPECT_EQ(LinesOf("\xEF\xBB" "x\n", 1), std::vector<std::string>{"\xEF\xBB" "x"});
    EXPECT_EQ(LinesOf("a\n\xEF\xBB\xBF" "b\n", 2), (std::vector<std::string>{"a", "\xEF\xBB\xBF" "b"}));
    EXPECT_EQ(LinesOf(tooLong, 4096), std::vector<std::string>{"<too long>"});
}

// UTF-16 with a byte-order mark, as spreadsheets write "Unicode text": the same lines as UTF-8,
// wherever a read ends, a surrogate pair included; a unit that is half of no pair and an odd byte
// at the end become U+FFFD.
TEST(LineReader, Utf16WithAByteOrderMarkIsReadAsText) {
    const std::u16string text = u"Breite\t52\u00B030'N\r\n\U0001D7D3\r\n45";
    const std::vector<std::string> expected = {"Breite\t52\u00B030'N", "\U0001D7D3", "45"};
    std::string little = "\xFF\xFE", big = "\xFE\xFF";
    for (const char16_t unit : text) {
        little += static_cast<char>(unit & 0xFF);
        little += static_cast<char>(unit >> 8);
        big += static_cast<char>(unit >> 8);
        big += static_cast<char>(unit & 0xFF);
    }
    for (const std::size_t chunk : {1, 2, 3, 5, 7, 4096}) {
        EXPECT_EQ(LinesOf(little, chunk), expected) << "little-endian, chunk " << chunk;
        EXPECT_EQ(LinesOf(big, chunk), expected) << "big-endian, chunk " << chunk;
    }
    EXPECT_EQ(LinesOf(std::string("\xFF\xFE" "4\0\x00\xD8" "5\0", 8), 3), std::vector<std::string>{"4\uFFFD5"});
    EXPECT_EQ(LinesOf(std::string("\xFF\xFE" "4\0" "5", 5), 1), std::vector<std::string>{"4\uFFFD"});
    EXPECT_EQ(LinesOf("\xFF\xFE", 1), std::vector<std::string>{});
    EXPECT_EQ(LinesOf("\xFFx\n", 1), std::vector<std::string>{"\xFFx"});
}

// What a message shows of an input: printable UTF-8 as it is, every byte that could steer a
// terminal or is no UTF-8 as \xHH.
TEST(Utf16Pieces, APairThatAPieceCutsIsDecodedWhole) {
    // U+1D54F (a double-struck X) is the pair D835 DD4F: in UTF-8 F0 9D 95 8F.
    const std::string x = "\xF0\x9D\x95\x8F";
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        const char* what;
        std::vector<std::u16string> pieces;  // the last one ends the text
        std::string expected;
    };
    const Case cases[] = {
        {"whole", {u"a\xD835\xDD4F", u""}, "a" + x},
        {"cut after its first half", {u"a\xD835", u"\xDD4F" u"b", u""}, "a" + x + "b"},
        {"its first half alone in a piece", {u"\xD835", u"\xDD4F", u""}, x},
        {"a first half at the end", {u"a\xD835", u""}, "a" + replacement},
        {"a first half before another first half", {u"\xD835", u"\xD835\xDD4F", u""}, replacement + x},
        {"a second half alone", {u"\xDD4F" u"a", u""}, replacement + "a"},
    };
    for (const Case& c : cases) {
        tarvik::cli::Utf16Pieces decoder;
        std::string text;
        for (std::size_t i = 0; i < c.pieces.size(); ++i) text += decoder.Decode(c.pieces[i], i + 1 == c.pieces.size());
        EXPECT_EQ(text, c.expected) << c.what;
    }
}

TEST(MessageText, ControlCodesAndOtherBytesAreEscaped) {
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"52\u00B030'N", "52\u00B030'N"},
        {"52\x1B[31mRED", "52\\x1B[31mRED"},
        {"a\x7F" "b\tc", "a\\x7Fb\\x09c"},
        {"52\xC2\x9B" "2J", "52\\xC2\\x9B2J"},       // C1 CSI
        {"\xC2\xA0", "\xC2\xA0"},                  // no-break space: printable
        {"52\xB0", "52\\xB0"},                     // Latin-1 degree sign
        {"\xC0\xAF", "\\xC0\\xAF"},                 // overlong
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},       // a surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // beyond U+10FFFF
        {"\xF0\x9D\x9F\x93", "\xF0\x9D\x9F\x93"},   // U+1D7D3
        {"\xE2\x82", "\\xE2\\x82"},                 // cut
    };
    for (const Case& c : cases) EXPECT_EQ(MessageText::Escaped(c.text), c.shown) << c.text;
    EXPECT_EQ(MessageText::Quoted(std::string(100, 'x')), "\"" + std::string(60, 'x') + "\u2026\"");
    EXPECT_EQ(Utf8Text::FirstNonUtf8("ab\xB0" "c"), 2u);
    EXPECT_EQ(Utf8Text::FirstNonUtf8("52\u00B0"), std::string::npos);
}

// The first byte that is not UTF-8 wherever it stands in a line of a latitude's length, where the
// check takes eight bytes at once (at the line's start, in its middle and over its last bytes):
// a Latin-1 degree sign alone and after a UTF-8 one, the UTF-8 sign itself, and two of the three
// bytes of the euro sign, cut by a digit or by the line's end.
TEST(Utf8Text, TheFirstByteThatIsNoUtf8AnywhereInAShortLine) {
    const std::string degree = "\xC2\xB0";
    for (std::size_t size = 1; size <= 24; ++size) {
        EXPECT_EQ(Utf8Text::FirstNonUtf8(std::string(size, '5')), std::string::npos) << size << " bytes";
        for (std::size_t at = 0; at < size; ++at) {
            std::string text(size, '5');
            text[at] = '\xB0';
            EXPECT_EQ(Utf8Text::FirstNonUtf8(text), at) << size << " bytes, at " << at;
            if (at >= 2) {
                EXPECT_EQ(Utf8Text::FirstNonUtf8(degree + text.substr(2)), at) << size << " bytes, at " << at;
            }
            if (at + 1 < size) {
                text.replace(at, 2, degree);
                EXPECT_EQ(Utf8Text::FirstNonUtf8(text), std::string::npos) << size << " bytes, at " << at;
                text.replace(at, 2, "\xE2\x82");
                EXPECT_EQ(Utf8Text::FirstNonUtf8(text), at) << size << " bytes, at " << at;
            }
        }
    }
}

// With 15 digits the texts are the window's: 15 significant digits, trailing zeros dropped, "E"
// before an exponent of at least two digits.
TEST(NumberText, FifteenDigitsAreTheWindowsTexts) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {6356078.962819303, "6356078.9628193"},
        {0.08169683122039581, "0.0816968312203958"},
        {-6.96987716883655e-15, "-6.96987716883655E-15"},
        {254975357060718.8, "254975357060719"},
        {90.0, "90"},
        {-0.0, "-0"},
        {1e22, "1E+22"},
        {1e-5, "1E-05"},
        // An exact half at the 15th digit rounds away from zero, as the window's toolkit rounds;
        // the standard library's shortest-text routines would round it to even.
        {118128536495878.5, "118128536495879"},
    };
    const NumberText window(15, ".");
    for (const Case& c : cases) {
        std::string text;
        window.Append(c.value, text);
        EXPECT_EQ(text, c.text);
    }
    std::string shortest;
    NumberText(NumberText::kShortest, ",").Append(0.30000000000000004, shortest);
    EXPECT_EQ(shortest, "0,30000000000000004");
}

// Any digit setting's text is the double's exact value rounded half away from zero (the values
// worked out in exact decimal arithmetic): the exact halves among them, where the standard
// library's routines round to even, inside the range that the 128-bit integers reach (below
// 2^52, above about 10^-6) and outside it (2^-25, beyond 2^53), a carry into a new power of ten,
// and the ends of the doubles.
TEST(NumberText, EachSettingIsTheDoublesExactValueRoundedHalfAwayFromZero) {
    struct Case {
        double value;
        int digits;
        const char* text;
    };
    const Case cases[] = {
        {1234567890123456.25, 17, "1234567890123456.3"},
        {-1234567890123456.25, 17, "-1234567890123456.3"},
        {0x1p-25, 17, "2.9802322387695313E-08"},  // 2.98023223876953125E-08, exactly
        {10000000000000050.0, 15, "1.00000000000001E+16"},
        {2.5e18, 1, "3E+18"},
        {2.5, 1, "3"},
        {0.125, 2, "0.13"},
        {9.5, 1, "1E+01"},
        {999999999999999.5, 15, "1E+15"},
        {4503599627370495.5, 16, "4503599627370496"},
        {4503599627370495.5, 17, "4503599627370495.5"},
        {0x1p52, 16, "4503599627370496"},
        {0.1, 17, "0.10000000000000001"},
        {0.1, 16, "0.1"},
        {0.30000000000000004, 16, "0.3"},
        {1e-5, 17, "1.0000000000000001E-05"},
        {6356078.962819303, 17, "6356078.9628193034"},
        {89.99999999999999, 16, "89.99999999999999"},
        {89.99999999999999, 15, "90"},
        {123456789012345678.0, 17, "1.2345678901234568E+17"},
        {1.7976931348623157e308, 17, "1.7976931348623157E+308"},
        {2.2250738585072014e-308, 17, "2.2250738585072014E-308"},
        {5e-324, 17, "4.9406564584124654E-324"},
        {-0.0, 17, "-0"},
    };
    for (const Case& c : cases) {
        std::string text;
        NumberText(c.digits, ".").Append(c.value, text);
        EXPECT_EQ(text, c.text) << c.digits;
    }
    // Another separator in the point's place: the Arabic one, two bytes of UTF-8, and one of many
    // characters, which a system's regional settings may give.
    for (const std::string separator : {"\u066B", "<separator of 30 bytes>!!!!!!"}) {
        for (const int digits : {NumberText::kShortest, 17}) {
            std::string text;
            NumberText(digits, separator).Append(-0.1, text);
            EXPECT_EQ(text, "-0" + separator + (digits == 17 ? "10000000000000001" : "1"));
        }
        tarvik::DecimalDigits result;
        result.negative = true;
        result.digits = "123456789012345";
        result.exponent = -5;
        std::string text;
        NumberText(15, separator).Append(result, text);
        EXPECT_EQ(text, "-1" + separator + "23456789012345E-05");
    }
}

// A latitude that holds the text that the run writes for its double is copied from itself (the
// zeros that end a fraction dropped); any other text is written anew. Where it is copied, it is
// the text that the run writes, to the byte.
TEST(NumberText, ALatitudeThatHoldsItsOwnTextIsEchoed) {
    struct Case {
        const char* text;
        int digits;
        const char* echoed;  // empty where the text is written anew
    };
    const Case cases[] = {
        {"52.5", 0, "52.5"},        {"-33.87", 0, "-33.87"},   {"90", 0, "90"},
        {"0", 0, "0"},              {"-0", 15, "-0"},          {"0.001", 0, "0.001"},
        {"52.50", 0, "52.5"},       {"52.000", 0, "52"},       {"-0.000", 0, "-0"},
        {"12.345670", 15, "12.34567"}, {"89.999999999999", 15, "89.999999999999"},
        {"52.5", 3, "52.5"},        {"52.5", 2, ""},           {"52.50", 2, ""},
        {"0.0001", 0, ""},  // 1E-04 is shorter
        {"0.0001", 15, "0.0001"},   {"10000", 0, "10000"},     {"100000", 0, ""},  // 1E+05
        {"+52.5", 0, ""},           {".5", 0, ""},             {"052.5", 0, ""},
        {"-", 0, ""},               {"1e-05", 0, ""},          {" 52.5", 0, ""},
        {"52.5 ", 0, ""},           {"52,5", 0, ""},
        {"1234567890123456", 0, ""},  // 16 digits
        {"1.2345678901234560", 0, ""},  // 16 digits, the last a zero
        {"123456789012345000", 0, ""},  // written as its double, 123456789012344992
        {"52.5", 16, ""},           {"52.5", 17, ""},
    };
    for (const Case& c : cases) {
        const NumberText numbers(c.digits, ".");
        EXPECT_EQ(numbers.OwnText(c.text), c.echoed) << c.text << " " << c.digits;
        if (numbers.OwnText(c.text).empty()) continue;
        std::string written;
        numbers.Append(*NumberText::ReadFinite(c.text), written);
        EXPECT_EQ(written, c.echoed) << c.text << " " << c.digits;
    }
    EXPECT_EQ(NumberText(0, ",").OwnText("52"), "");  // with another separator, always written
}

// A program may be started with no arguments at all, not even its name (argc 0): that is a run
// over the standard input, like one with the name alone.
TEST(ZoneOptions, NoArgumentsAtAllIsARunOverTheStandardInput) {
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, std::vector<std::string>{"tarvik-zone"}}) {
        tarvik::cli::ZoneSettings settings;
        EXPECT_EQ(tarvik::cli::ZoneOptions::Read(arguments, settings), 0);
        EXPECT_EQ(settings.request, tarvik::cli::ZoneSettings::Request::kRun);
        EXPECT_TRUE(settings.files.empty() && settings.latitudes.empty() && !settings.table);
    }
}
