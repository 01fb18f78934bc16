// Form reading, name rules, token hashing and week arithmetic of the account server.
#include <gtest/gtest.h>

#include "Clock.h"
#include "FormFields.h"
#include "NameRules.h"
#include "TokenHash.h"

namespace dcserver {
namespace {

// Checks the helpers by calling them directly on fixed inputs, with no server or network involved.
// The tests share no state, so they can run in any order. The name tests move from plain verdicts
// to look-alike letters, then to hidden characters built by utf8(), and last to length. Where a
// table of refused names is followed by one of accepted names, the second stops a rule from
// growing too broad: a change to NameRules has to satisfy both.
TEST(FormFields, KeepsRepeatedKeysInOrderAndDecodesEscapes) {
    auto form = FormFields::parse("a=1&b=x+y&a=%2F%e2%82%ac&c=", 10);
    ASSERT_TRUE(form);
    // Upper and lower case hex digits both decode, and the three escapes %e2%82%ac join into one
    // euro sign.
    EXPECT_EQ(form->all("a"), (std::vector<std::string>{"1", "/\xE2\x82\xAC"}));
    EXPECT_EQ(form->single("b"), "x y");
    EXPECT_EQ(form->single("c"), "");
    // single() yields nothing for a key that occurs twice, whereas the empty value of "c" above
    // still counts as a value.
    EXPECT_FALSE(form->single("a"));
}

TEST(FormFields, RefusesMalformedTextAndTooManyPairs) {
    // One fault spoils the whole form: a pair without "=", an empty key, a stray "&" at either
    // end, or an escape without two hex digits.
    for (const char* text : {"a", "=1", "a=1&", "&a=1", "a=%", "a=%4", "a=%4G", "%zz=1"}) {
        EXPECT_FALSE(FormFields::parse(text, 10)) << text;
    }
    // The second argument is the highest number of pairs allowed: two pairs pass a limit of 2, and
    // a third makes the parse fail instead of being dropped.
    EXPECT_TRUE(FormFields::parse("a=1&b=2", 2));
    EXPECT_FALSE(FormFields::parse("a=1&b=2&c=3", 2));
}

TEST(NameRules, DecidesEachKindOfName) {
    NameRules rules;
    struct Case {
        std::string name;
        NameVerdict verdict;
    };
    // Lengths 24 and 25 sit on either side of the limit. NotUtf8 is a verdict apart from Refused
    // and covers bytes that decode to no valid character: a lone continuation byte, F4 90 80 80,
    // which would be U+110000, and E0 80 AF, a three-byte spelling of "/".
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
    // One letter and 23 marks make 24 code points, still within the length limit, so the refusal
    // has to come from the marks and not from the length.
    std::string buried = "a";
    for (int i = 0; i < 23; ++i)
        buried += "\xCC\x81";  // combining acute accent
    // Some literals are split because a hex escape takes in every hex digit after it: "\xB0dmin"
    // would read the d as part of the escape.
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
    // These limit the folding of look-alikes. Persian vowel marks have to survive although stacked
    // accents do not, and "Padmini" passes although it contains "admin", so a blocked word must
    // not be searched for as a mere substring.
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

// The UTF-8 of one code point.
std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Each character that looks blank or hides something is refused alone, before, inside and after a
// plain name; Persian's zero-width non-joiner and vowel marks are not among them.
TEST(NameRules, RefusesCharactersThatLookBlankOrHideSomething) {
    NameRules rules;
    // The label is what a failure prints, since the character itself would not show.
    const std::pair<const char*, char32_t> hidden[] = {
        {"Hangul filler", 0x3164},
        {"halfwidth Hangul filler", 0xFFA0},
        {"Hangul choseong filler", 0x115F},
        {"Hangul jungseong filler", 0x1160},
        {"Braille blank", 0x2800},
        {"byte order mark", 0xFEFF},
        {"tag letter a", 0xE0061},
        {"cancel tag", 0xE007F},
        {"variation selector 16", 0xFE0F},
        {"variation selector 1", 0xFE00},
        {"variation selector 17", 0xE0100},
        {"Mongolian variation selector", 0x180B},
        {"private use", 0xE000},
        {"private use, last of the block", 0xF8FF},
        {"private use plane 15", 0xF0000},
        {"private use plane 16", 0x10FFFD},
        {"zero-width space", 0x200B},
        {"zero-width joiner", 0x200D},
        {"left-to-right mark", 0x200E},
        {"right-to-left mark", 0x200F},
        {"Arabic letter mark", 0x061C},
        {"right-to-left override", 0x202E},
        {"first strong isolate", 0x2068},
        {"word joiner", 0x2060},
        {"invisible times", 0x2062},
        {"soft hyphen", 0x00AD},
        {"combining grapheme joiner", 0x034F},
        {"Khmer inherent vowel", 0x17B4},
        {"Arabic number sign", 0x0600},
        {"noncharacter", 0xFDD0},
        {"noncharacter of plane 1", 0x1FFFF},
        {"musical format control", 0x1D173},
    };
    for (const auto& [what, c] : hidden) {
        const std::string h = utf8(c);
        // "Ali" alone is accepted by an earlier test and all five names are short, so only the
        // hidden character can cause the refusal. For a three-byte character the sizes printed are
        // 3, 6, 6, 6 and 9.
        for (const std::string& name : {h, h + "Ali", "Al" + h + "i", "Ali" + h, h + h + h})
            EXPECT_EQ(rules.check(name), NameVerdict::Refused) << what << " in " << name.size() << " bytes";
    }
    // Neighbours of refused characters that have to pass. U+200C lies between the refused U+200B
    // and U+200D, and U+3131 shares a block with the filler U+3164, so refusing whole ranges there
    // would break real names.
    const std::pair<const char*, std::string> accepted[] = {
        {"Persian with a zero-width non-joiner",
         "\xDA\xA9\xD8\xAA\xD8\xA7\xD8\xA8\xE2\x80\x8C\xD8\xAE\xD8\xA7\xD9\x86\xD9\x87"},  // کتاب‌خانه
        {"Persian with vowel marks", "\xD9\x85\xD9\x8F\xD8\xAD\xD9\x8E\xD9\x85\xD9\x91\xD9\x8E\xD8\xAF"},
        {"Persian with tanwin", "\xD8\xAD\xD8\xAA\xD9\x85\xD8\xA7\xD9\x8B"},
        {"Korean", "\xEB\xAF\xBC\xEC\xA4\x80"},  // 민준
        {"a name with an en space inside", "Ali\xE2\x80\x82Reza"},
        {"Hangul letter beside no filler", "\xE3\x84\xB1"},
    };
    for (const auto& [what, name] : accepted)
        EXPECT_EQ(rules.check(name), NameVerdict::Accepted) << what;
}

TEST(NameRules, CountsCodePointsNotBytes) {
    std::string name;
    for (int i = 0; i < 24; ++i)
        name += "\xDB\x8C";  // 48 bytes, 24 letters
    // A limit of 24 bytes would already refuse the 13th of these two-byte letters.
    EXPECT_EQ(NameRules().check(name), NameVerdict::Accepted);
    EXPECT_EQ(NameRules().check(name + "\xDB\x8C"), NameVerdict::Refused);
}

TEST(TokenHash, IsTheSha256OfTheToken) {
    EXPECT_EQ(hashToken("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(hashToken(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_TRUE(sameHash(hashToken("abc"), hashToken("abc")));
    EXPECT_FALSE(sameHash(hashToken("abc"), hashToken("abd")));
    // Hashes of unequal length differ even when one begins with the other; comparing only the
    // shorter length would call these two equal.
    EXPECT_FALSE(sameHash("ab", "abc"));
}

TEST(Clock, WeeksTurnAtMondayMidnightUtc) {
    constexpr int64_t kMonday = 1797811200;  // 2026-12-21
    // The last second of a week still belongs to it, and the next one opens a new week.
    EXPECT_EQ(weekIndex(kMonday), weekIndex(kMonday + 7 * 24 * 3600 - 1));
    EXPECT_EQ(weekIndex(kMonday) + 1, weekIndex(kMonday + 7 * 24 * 3600));
    EXPECT_EQ(weekIndex(kMonday - 1) + 1, weekIndex(kMonday));
    // Three hours into Monday, weekStart() has to lead back to midnight, not to the time given.
    EXPECT_EQ(weekStart(weekIndex(kMonday + 3 * 3600)), kMonday);
    // Week 0 starts on Monday 1970-01-05, four days after the epoch, so time 0 is 345600 seconds
    // too early. The division has to round down: plain C++ division of -345600 by 604800 would
    // give 0 instead of -1.
    EXPECT_EQ(weekIndex(0), -1);  // Thursday 1970-01-01 belongs to the week before week 0
    EXPECT_EQ(weekIndex(4 * 24 * 3600), 0);
}

}  // namespace
}  // namespace dcserver
