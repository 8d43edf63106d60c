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

// A stand-in for the regional settings that answers with the given units, terminated, as the
// real source does.
modTarvik::SeparatorSource Answering(std::u16string answer) {
    return [answer](char16_t* buffer, int size) {
        const auto count = std::min<std::size_t>(answer.size(), static_cast<std::size_t>(size - 1));
        std::copy_n(answer.data(), count, buffer);
        buffer[count] = u'\0';
    };
}

QString Text(const std::u16string& units) {
    return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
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
        EXPECT_EQ(CutAtNull(Text(c.text)), Text(c.expected)) << Text(c.text).toStdString();
    }
}

TEST_F(DecimalSeparatorQuery, KeepsTheSeparatorAndTheCodeOfItsFirstCharacter) {
    struct Case {
        std::u16string answer;
        const char* separator;
        const char* code;
    };
    const Case cases[] = {
        {u",", ",", "44"},
        {u".", ".", "46"},
        {u"\u066B", "\u066B", "1643"},     // Arabic decimal separator
        {u"<>", "<>", "60"},               // several characters: code of the first only
        {u"\uFF0C", "\uFF0C", "-244"},     // codes above 0x7FFF read as negative 16-bit values
    };
    for (const Case& c : cases) {
        QueryDecimalSeparator(Answering(c.answer));
        EXPECT_EQ(DecimalSeparator, QString::fromUtf8(c.separator));
        EXPECT_EQ(DecimalCode, QString::fromLatin1(c.code));
    }
}

TEST_F(DecimalSeparatorQuery, AnAnswerFillingTheWholeOfferIsStillTerminated) {
    QueryDecimalSeparator([](char16_t* buffer, int size) { std::fill_n(buffer, size, u'x'); });
    EXPECT_EQ(DecimalSeparator, QString(99, QChar(u'x')));
    EXPECT_EQ(DecimalCode, QStringLiteral("120"));
}

TEST_F(DecimalSeparatorQuery, NoAnswerFailsStartUp) {
    const modTarvik::SeparatorSource failing[] = {
        [](char16_t*, int) {},               // a failed query writes nothing
        Answering(std::u16string(u"\0,", 2)), // an answer that begins with NUL
    };
    for (const auto& source : failing) {
        EXPECT_THROW(QueryDecimalSeparator(source), modTarvik::InvalidArgumentError);
        EXPECT_TRUE(DecimalSeparator.isEmpty());
        EXPECT_TRUE(DecimalCode.isEmpty());
    }
}

// Run by CTest with LC_ALL set for this process alone, and the code it must give.
TEST(SystemLocale, FollowsTheRegionalSettingsOfTheProcess) {
    const char* expected = std::getenv("EXPECTED_DECIMAL_CODE");
    if (expected == nullptr) {
        GTEST_SKIP() << "run through CTest, which sets LC_ALL and EXPECTED_DECIMAL_CODE";
    }
    QueryDecimalSeparator();
    EXPECT_EQ(DecimalCode, QString::fromLatin1(expected)) << "LC_ALL=" << std::getenv("LC_ALL");
}
