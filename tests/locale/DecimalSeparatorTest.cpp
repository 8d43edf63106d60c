#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include "locale/DecimalSeparator.h"
#include "locale/SystemLocale.h"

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

struct Answer {
    std::string bytes;        // as the system gives them, in its narrow character set
    std::u16string separator;
    const char* code;
};

// Answers in the narrow character set of this platform: UTF-8 here; on Windows the ANSI code
// page, with a single-byte one (1252) and a double-byte one (932, the Japanese), whose codes are
// lead and trail byte together, as a signed 16-bit value.
std::vector<Answer> Answers() {
#ifdef _WIN32
    switch (GetACP()) {
        case 1252:
            return {{",", u",", "44"}, {".", u".", "46"}, {"<>", u"<>", "60"}, {"\xB7", u"\u00B7", "183"}};
        case 932:
            return {{",", u",", "44"}, {".", u".", "46"}, {"\x81\x43", u"\uFF0C", "-32445"}, {"\x81\x44", u"\uFF0E", "-32444"}};
        default:
            return {};
    }
#else
    return {
        {",", u",", "44"},
        {".", u".", "46"},
        {"\u066B", u"\u066B", "1643"},     // Arabic decimal separator, two bytes in UTF-8
        {"<>", u"<>", "60"},               // several characters: code of the first only
        {"\uFF0C", u"\uFF0C", "-244"},     // codes above 0x7FFF read as negative 16-bit values
    };
#endif
}

TEST_F(DecimalSeparatorQuery, KeepsTheSeparatorAndTheCodeOfItsFirstCharacter) {
    const std::vector<Answer> answers = Answers();
    if (answers.empty()) GTEST_SKIP() << "no answers for this code page";
    for (const Answer& answer : answers) {
        QueryDecimalSeparator(Answering(answer.bytes));
        EXPECT_EQ(DecimalSeparator, answer.separator) << answer.bytes;
        EXPECT_EQ(DecimalCode, answer.code) << answer.bytes;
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

#ifdef _WIN32
// A separator that the user has set beyond the ANSI code page (the Arabic one under code page
// 1252): GetLocaleInfoA would stand in "?" for it, to be read and written as the separator. It is
// no answer; start-up fails, naming the separator and the code page. Changes the user's settings
// for a moment, so it runs only when CTest asks for it, in a Wine prefix of the test run's own.
TEST(SystemLocale, ASeparatorBeyondTheCodePageIsNoAnswer) {
    if (std::getenv("TARVIK_CHANGE_USER_SETTINGS") == nullptr || GetACP() != 1252) {
        GTEST_SKIP() << "run through CTest, under code page 1252";
    }
    wchar_t saved[16] = {};
    ASSERT_NE(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved, 16), 0);
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L"\u066B"));
    char buffer[100] = {};
    std::string message;
    try {
        modTarvik::SystemSeparatorSource(buffer, 99);
    } catch (const modTarvik::InvalidArgumentError& error) {
        message = error.what();
    }
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved);
    EXPECT_NE(message.find("U+066B"), std::string::npos) << message;
    EXPECT_NE(message.find("code page 1252"), std::string::npos) << message;
}
#endif
