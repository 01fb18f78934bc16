// Colours from text, tick counts and the seeded random generator.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "platform/core/Color.h"
#include "platform/core/Random.h"
#include "platform/core/Ticks.h"

// Checks the engine's small value types on fixed inputs: colour text goes through both parsers,
// dates go to ticks and back, and random draws are tested for repeatability, bounds and spread.
// The generator keeps one state shared by the whole process, so a test that draws numbers calls
// Random::Seed first and its result depends on that seed. The colour cases run tryParse and parse
// on the same text, so the flag from one must agree with the exception from the other.
TEST(Color, ParsesBothHtmlFormsAndRejectsEverythingElse) {
    struct Case {
        const char* text;
        bool valid;
        eng::Color expected;
    };
    // Six digits give an alpha of 1, as #ffffff shows. In #FF000080 the last pair is 0x80 = 128,
    // so alpha is 128 / 255, about 0.502. Digits may be in either case, but the # is required.
    const Case cases[] = {
        {"#FF000080", true, {1, 0, 0, 128 / 255.f}},
        {"#1428A5", true, eng::Color::fromBytes(0x14, 0x28, 0xA5)},
        {"#ffffff", true, {1, 1, 1, 1}},
        {"FF0000", false, {}},
        {"#FF00", false, {}},
        {"#GG000000", false, {}},
        {"#FF0000801", false, {}},
        {"", false, {}},
        {"red", false, {}},
    };
    for (const Case& c : cases) {
        eng::Color out;
        ASSERT_EQ(eng::Color::tryParse(c.text, out), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(eng::Color::parse(c.text), c.expected) << c.text;
        } else {
            EXPECT_THROW(eng::Color::parse(c.text), std::invalid_argument) << c.text;
        }
    }
}

TEST(Color, ErrorNamesTheTextAndTheExpectedForm) {
    try {
        eng::Color::parse("#12");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("\"#12\""), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("#RRGGBBAA"), std::string::npos);
    }
}

TEST(Color, HexRoundTrip) {
    EXPECT_EQ(eng::Color::parse("#D92626FF").toHex(), "#D92626FF");
}

TEST(Ticks, KnownDatesHaveTheirTickCounts) {
    // Day one of year 1 is tick zero. The 1970 value is 719162 days times 864000000000 ticks per
    // day.
    EXPECT_EQ(eng::Ticks::fromDateTime({1, 1, 1}), 0);
    EXPECT_EQ(eng::Ticks::fromDateTime({2000, 1, 1}), 630822816000000000LL);
    EXPECT_EQ(eng::Ticks::fromDateTime({1970, 1, 1}), 621355968000000000LL);
    EXPECT_EQ(eng::Ticks::fromDateTime({2000, 1, 1, 0, 0, 1}) - eng::Ticks::fromDateTime({2000, 1, 1}),
              eng::Ticks::perSecond);
}

TEST(Ticks, CalendarRoundTripsIncludingLeapDays) {
    // 1900 divides by 4 but has no 29 February, 2024 has one, and the years 1 and 9999 are the two
    // ends. The 999 milliseconds must survive the trip too.
    const eng::DateTime dates[] = {{2024, 2, 29, 23, 59, 59, 999},
                                   {1900, 3, 1},
                                   {2100, 12, 31, 12, 30},
                                   {1, 1, 1},
                                   {9999, 12, 31, 23, 59, 59}};
    for (const auto& d : dates) {
        EXPECT_EQ(eng::Ticks::toDateTime(eng::Ticks::fromDateTime(d)), d) << d.year << "-" << d.month;
    }
    // 2023 is not a leap year: the day after 28 February is 1 March.
    auto next = eng::Ticks::toDateTime(eng::Ticks::fromDateTime({2023, 2, 28}) + eng::Ticks::perDay);
    EXPECT_EQ(next.month, 3);
    EXPECT_EQ(next.day, 1);
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
    eng::Random::Seed(42);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i)
        first.push_back(eng::Random::Range(0, 1000));
    // Seeding again rewinds the generator; without it this loop would go on from the 21st draw.
    eng::Random::Seed(42);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(eng::Random::Range(0, 1000), first[i]);
}

TEST(Random, IntegerRangeExcludesTheUpperBoundAndYieldsAWhenEmpty) {
    eng::Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = eng::Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // The possible values are -2, -1, 0, 1 and 2, and 2000 draws are enough to meet all five.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(eng::Random::Range(4, 4), 4);
    EXPECT_EQ(eng::Random::Range(9, 2), 9);
}

TEST(Random, FloatRangeStaysInsideBothEnds) {
    eng::Random::Seed(3);
    // Each starts at the opposite end, so the first draw can replace both.
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = eng::Random::Range(0.f, 1.f);
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(eng::Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, IntegerDrawsAreRoughlyUniform) {
    eng::Random::Seed(11);
    int counts[4] = {};
    for (int i = 0; i < 40000; ++i)
        ++counts[eng::Random::Range(0, 4)];
    // The expected count is 40000 / 4 = 10000 with a standard deviation of about 87, so 400 leaves
    // wide room for chance.
    for (int c : counts)
        EXPECT_NEAR(c, 10000, 400);
}

TEST(Random, HsvColoursStayInTheirRanges) {
    eng::Random::Seed(5);
    for (int i = 0; i < 200; ++i) {
        eng::Color c = eng::Random::ColorHSV(0, 1, 1, 1, 1, 1);  // full saturation and value
        // With saturation and value at 1, the largest channel is 1 and the smallest 0 whatever the
        // hue.
        float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
        EXPECT_NEAR(mx, 1, 1e-5);
        EXPECT_NEAR(mn, 0, 1e-5);
    }
}
