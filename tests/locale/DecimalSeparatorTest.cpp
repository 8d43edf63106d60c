#include <algorithm>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "locale/DecimalSeparator.h"

using modTarvik::CutAtNull;
using modTarvik::DecimalCode;
using modTarvik::DecimalSeparator;
using modTarvik::QueryDecimalSeparator;

namespace {

// A stand-in for the regional settings that answers with the given bytes, terminated, as the
// real source does.
modTarvik::SeparatorSource Answering(std::string answer) {
    return [answer](char* buffer, int size) {
        const auto count = std::min<std::size_t>(answer.size(), static_cast<std::size_t>(size - 1));
        std::copy_n(answer.data(), count, buffer);
        buffer[count] = '\0';
    };
}

class DecimalSeparatorQuery : public testing::Test {
protected:
    void SetUp() override {
        DecimalSeparator.clear();
        DecimalCode.clear();
    }
};

}  // namespace

TEST(CutAtNull, KeepsWhatStandsAheadOfTheFirstNul) {
    struct Case {
        std::u16string text;
        std::u16string expected;
    };
    const Case cases[] = {
        {u"", u""},                            // no NUL at all: empty, not the text itself
        {u"abc", u""},                         // no NUL at all
        {std::u16string(u"\0abc", 4), u""},    // begins with NUL
        {std::u16string(u"abc\0de\0f", 8), u"abc"},
        {std::u16string(u",\0\0\0", 4), u","},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CutAtNull(c.text), c.expected) << std::string(c.text.begin(), c.text.end());
    }
}

// The answers as single-byte text of this platform's narrow character set, UTF-8 here.
TEST_F(DecimalSeparatorQuery, KeepsTheSeparatorAndTheCodeOfItsFirstCharacter) {
    struct Case {
        std::string answer;
        std::u16string separator;
        const char* code;
    };
    const Case cases[] = {
        {",", u",", "44"},
        {".", u".", "46"},
        {"\u066B", u"\u066B", "1643"},     // Arabic decimal separator, two bytes in UTF-8
        {"<>", u"<>", "60"},               // several characters: code of the first only
        {"\uFF0C", u"\uFF0C", "-244"},     // codes above 0x7FFF read as negative 16-bit values
    };
    for (const Case& c : cases) {
        QueryDecimalSeparator(Answering(c.answer));
        EXPECT_EQ(DecimalSeparator, c.separator) << c.answer;
        EXPECT_EQ(DecimalCode, c.code) << c.answer;
    }
}

TEST_F(DecimalSeparatorQuery, AnAnswerFillingTheWholeOfferIsStillTerminated) {
    QueryDecimalSeparator([](char* buffer, int size) { std::fill_n(buffer, size, 'x'); });
    EXPECT_EQ(DecimalSeparator, std::u16string(99, u'x'));
    EXPECT_EQ(DecimalCode, "120");
}

TEST_F(DecimalSeparatorQuery, NoAnswerFailsStartUp) {
    const modTarvik::SeparatorSource failing[] = {
        [](char*, int) {},                   // a failed query writes nothing
        Answering(std::string("\0,", 2)),    // an answer that begins with NUL
    };
    for (const auto& source : failing) {
        EXPECT_THROW(QueryDecimalSeparator(source), modTarvik::InvalidArgumentError);
        EXPECT_TRUE(DecimalSeparator.empty());
        EXPECT_TRUE(DecimalCode.empty());
    }
}

// Run by CTest with LC_ALL set for this process alone, and the code it must give.
TEST(SystemLocale, FollowsTheRegionalSettingsOfTheProcess) {
    const char* expected = std::getenv("EXPECTED_DECIMAL_CODE");
    if (expected == nullptr) {
        GTEST_SKIP() << "run through CTest, which sets LC_ALL and EXPECTED_DECIMAL_CODE";
    }
    QueryDecimalSeparator();
    EXPECT_EQ(DecimalCode, expected) << "LC_ALL=" << std::getenv("LC_ALL");
}
