// Form reading, name rules, token hashing and week arithmetic of the account server.
#include <gtest/gtest.h>

#include "Clock.h"
#include "FormFields.h"
#include "NameRules.h"
#include "TokenHash.h"

namespace dcserver {
namespace {

// Checks the account server's small rules with fixed inputs and no server, storage or running
// clock. The tests share no state and can run in any order. Several walk through a table and print
// the entry at hand, so that a failure names its input. Names are written as UTF-8 bytes, since
// the rules depend on exact code points that may be invisible or look alike in an editor.
TEST(FormFields, KeepsRepeatedKeysInOrderAndDecodesEscapes) {
    auto form = FormFields::parse("a=1&b=x+y&a=%2F%e2%82%ac&c=", 10);
    ASSERT_TRUE(form);
    // Escapes work in either letter case: %2F is a slash, and %e2%82%ac are the three bytes of the
    // euro sign.
    EXPECT_EQ(form->all("a"), (std::vector<std::string>{"1", "/\xE2\x82\xAC"}));
    EXPECT_EQ(form->single("b"), "x y");
    EXPECT_EQ(form->single("c"), "");
    // "a" was given twice, so it has no single value; picking one of them would hide the conflict.
    EXPECT_FALSE(form->single("a"));
}

TEST(FormFields, RefusesMalformedTextAndTooManyPairs) {
    // In turn: no equals sign, an empty key, an empty pair at the end and at the start, escapes
    // cut short, and escapes with a digit that is not hexadecimal.
    for (const char* text : {"a", "=1", "a=1&", "&a=1", "a=%", "a=%4", "a=%4G", "%zz=1"}) {
        EXPECT_FALSE(FormFields::parse(text, 10)) << text;
    }
    EXPECT_TRUE(FormFields::parse("a=1&b=2", 2));
    EXPECT_FALSE(FormFields::parse("a=1&b=2&c=3", 2));
}

TEST(NameRules, DecidesEachKindOfName) {
    NameRules rules;
    struct Case {
        std::string name;
        NameVerdict verdict;
    };
    // Lengths 24 and 25 mark the limit. Bytes that are not UTF-8 get a verdict of their own: F4 90
    // 80 80 would be U+110000, and E0 80 AF is a slash spelt in three bytes.
    const Case cases[] = {
        {"Ali", NameVerdict::Accepted},
        {"\xD8\xB9\xD9\x84\xDB\x8C", NameVerdict::Accepted},  // Persian
        {std::string(24, 'z'), NameVerdict::Accepted},
        {"", NameVerdict::Refused},
        {std::string(25, 'z'), NameVerdict::Refused},
        {"\xE3\x80\x80\xE2\x80\x8B", NameVerdict::Refused},  // ideographic space, zero-width space
        {"Moderator", NameVerdict::Refused},
        {"a\x7F", NameVerdict::Refused},
        {"\xE2\x81\xA6x", NameVerdict::Refused},  // left-to-right isolate
        {"\x80", NameVerdict::NotUtf8},
        {"\xF4\x90\x80\x80", NameVerdict::NotUtf8},  // past U+10FFFF
        {"\xE0\x80\xAF", NameVerdict::NotUtf8},      // overlong
    };
    for (const auto& c : cases)
        EXPECT_EQ(rules.check(c.name), c.verdict) << c.name;
}

// Blocked words spelt with letters that only look like the plain ones.
TEST(NameRules, SeesThroughLookAlikeLetters) {
    NameRules rules;
    // One letter and 23 marks make 24 code points, just within the length limit, so the name is
    // refused for what it spells and not for its length.
    std::string buried = "a";
    for (int i = 0; i < 23; ++i)
        buried += "\xCC\x81";  // combining acute accent
    // Some literals are split because a \x escape takes in every hexadecimal digit after it: the
    // "d" of "dmin" would become part of the preceding byte.
    const std::pair<const char*, std::string> refused[] = {
        {"Cyrillic a",
         "\xD0\xB0"
         "dmin"},
        {"Cyrillic capitals",
         "\xD0\x90"
         "DM\xD0\x86N"},  // А and І
        {"Greek omicron",
         "m\xCE\xBF"
         "derator"},
        {"fullwidth", "\xEF\xBD\x81\xEF\xBD\x84\xEF\xBD\x8D\xEF\xBD\x89\xEF\xBD\x8E"},
        {"mathematical bold",
         "\xF0\x9D\x90\x9A\xF0\x9D\x90\x9D\xF0\x9D\x90\xA6\xF0\x9D\x90\xA2"
         "\xF0\x9D\x90\xA7"},
        {"circled", "\xE2\x93\x90\xE2\x93\x93\xE2\x93\x9C\xE2\x93\x98\xE2\x93\x9D"},
        {"accents",
         "\xC3\xA0"
         "dm\xC3\xAD"
         "n"},
        {"combining accent",
         "a\xCC\x81"
         "dmin"},
        {"zero-width space inside",
         "ad\xE2\x80\x8B"
         "min"},
        {"soft hyphen inside",
         "adm\xC2\xAD"
         "in"},
        {"a letter under 23 marks", buried},
        {"only marks", "\xCC\x81\xCC\x81"},
    };
    for (const auto& [what, name] : refused)
        EXPECT_EQ(rules.check(name), NameVerdict::Refused) << what;
    // Names that the look-alike check must leave alone. The last one reads as "Padmini", which
    // contains "admin" without being that word.
    const std::pair<const char*, std::string> accepted[] = {
        {"Persian with a zero-width non-joiner",
         "\xD8\xB9\xD9\x84\xDB\x8C\xE2\x80\x8C\xD8\xB1\xD8\xB6\xD8\xA7"},
        {"Persian with shadda and vowel", "\xD9\x85\xD8\xAD\xD9\x85\xD9\x91\xD9\x8E\xD8\xAF"},
        {"Cyrillic name", "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0"},  // Анна
        {"accented name",
         "Ren\xC3\xA9"
         "e"},
        {"a blocked word inside another, in Cyrillic",
         "P\xD0\xB0"
         "dmini"},
    };
    for (const auto& [what, name] : accepted)
        EXPECT_EQ(rules.check(name), NameVerdict::Accepted) << what;
}

TEST(NameRules, CountsCodePointsNotBytes) {
    std::string name;
    for (int i = 0; i < 24; ++i)
        name += "\xDB\x8C";  // 48 bytes, 24 letters
    EXPECT_EQ(NameRules().check(name), NameVerdict::Accepted);
    // One more letter makes 25 and is refused, while the 48 bytes above passed.
    EXPECT_EQ(NameRules().check(name + "\xDB\x8C"), NameVerdict::Refused);
}

TEST(TokenHash, IsTheSha256OfTheToken) {
    EXPECT_EQ(hashToken("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(hashToken(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_TRUE(sameHash(hashToken("abc"), hashToken("abc")));
    EXPECT_FALSE(sameHash(hashToken("abc"), hashToken("abd")));
    // Texts of different length are unequal even when one begins with the other.
    EXPECT_FALSE(sameHash("ab", "abc"));
}

TEST(Clock, WeeksTurnAtMondayMidnightUtc) {
    // This is day 20808 since 1970. Week 0 starts on day 4, a Monday, so the index is (20808 - 4)
    // / 7 = 2972.
    constexpr int64_t kMonday = 1797811200;  // 2026-12-21
    EXPECT_EQ(weekIndex(kMonday), weekIndex(kMonday + 7 * 24 * 3600 - 1));
    EXPECT_EQ(weekIndex(kMonday) + 1, weekIndex(kMonday + 7 * 24 * 3600));
    EXPECT_EQ(weekIndex(kMonday - 1) + 1, weekIndex(kMonday));
    EXPECT_EQ(weekStart(weekIndex(kMonday + 3 * 3600)), kMonday);
    // The division has to round down: -4 days / 7 days is 0 in C++ integer arithmetic, which would
    // put these days into week 0.
    EXPECT_EQ(weekIndex(0), -1);  // Thursday 1970-01-01 belongs to the week before week 0
    EXPECT_EQ(weekIndex(4 * 24 * 3600), 0);
}

}  // namespace
}  // namespace dcserver
