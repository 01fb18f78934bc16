// Colour differences as people with normal and with dichromatic vision see them: the CIEDE2000 formula
// against its published test data, CIELAB against known values and the simulation matrices.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/ColorVision.h"

using eng::ColorVision;
using eng::Lab;
using eng::Vision;

namespace {

// Feeds ColorVision colours whose results are known or can be bounded, from single channel values
// up to whole colour pairs. The calls are static and need no set-up, so the tests do not depend on
// each other or on their order. Exact formulas are held to tight tolerances, while the simulations
// are judged by what they must keep, such as greys, and by how far they shrink a difference. This
// helper expands a 3 x 3 matrix along its first row, and a result near zero shows that a
// simulation flattens the colour space.
double Determinant(const ColorVision::Matrix& m) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

}  // namespace

// Each pair is measured in both directions, because a difference must not depend on which colour
// comes first. Several pairs differ only in the fourth decimal of b yet jump in the result, such
// as 7.1792 to 7.2195, where the hue average changes sides.
TEST(ColorVision, Ciede2000MatchesEveryPairOfSharmaWuAndDalalsTestData) {
    struct Pair {
        Lab one, two;
        double difference;
    };
    // Table 1 of Sharma, Wu and Dalal (2005): pairs chosen to exercise every branch of the formula (hue
    // wrap-around, zero chroma, the blue region's rotation term).
    const Pair pairs[] = {
        {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
        {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
        {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
        {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
        {{50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
        {{50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
        {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
        {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
        {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
        {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
        {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
        {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
        {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
        {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
        {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
        {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
        {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
        {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
        {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
        {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
        {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
        {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
        {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
        {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    // Counted from one, so that a failure names the row as one would count it in the table.
    int row = 0;
    for (const Pair& p : pairs) {
        ++row;
        // The expected values have four decimals, so 5e-5 is half a unit of the last one: the
        // result must round to the listed figure.
        EXPECT_NEAR(ColorVision::ciede2000(p.one, p.two), p.difference, 5e-5) << "pair " << row;
        EXPECT_NEAR(ColorVision::ciede2000(p.two, p.one), p.difference, 5e-5)
            << "pair " << row << " reversed";
    }
    // Exactly zero, not merely near it, for a colour against itself.
    EXPECT_EQ(ColorVision::ciede2000({50, 2.5, 0}, {50, 2.5, 0}), 0);
}

TEST(ColorVision, SrgbColoursHaveTheirKnownCielabCoordinates) {
    struct Case {
        eng::Color srgb;
        Lab lab;
    };
    // White, black and the full primaries, and one middle grey worked through: 0x77 is 119 / 255 =
    // 0.4667, in linear light about 0.1845, whose cube root is 0.5693, and 116 * 0.5693 - 16 gives
    // about 50.03. Greys must have a and b at zero.
    const Case cases[] = {
        {eng::Color::white(), {100, 0, 0}},
        {eng::Color::black(), {0, 0, 0}},
        {{1, 0, 0}, {53.2408, 80.0925, 67.2032}},
        {{0, 1, 0}, {87.7347, -86.1827, 83.1793}},
        {{0, 0, 1}, {32.2970, 79.1875, -107.8602}},
        {eng::Color::fromBytes(0x77, 0x77, 0x77), {50.0344, 0, 0}},
    };
    for (const Case& c : cases) {
        const Lab lab = ColorVision::toLab(c.srgb);
        EXPECT_NEAR(lab.L, c.lab.L, 2e-3) << c.srgb.toHex();
        EXPECT_NEAR(lab.a, c.lab.a, 2e-3) << c.srgb.toHex();
        EXPECT_NEAR(lab.b, c.lab.b, 2e-3) << c.srgb.toHex();
    }
}

TEST(ColorVision, TheTransferCurveAndItsInverseMeetAtBothEndsAndInBetween) {
    // The curved part: ((0.5 + 0.055) / 1.055) ^ 2.4 = 0.214041.
    EXPECT_NEAR(ColorVision::toLinear(0.5), 0.214041, 1e-6);
    EXPECT_NEAR(ColorVision::toLinear(0.04), 0.04 / 12.92, 1e-9) << "the straight part near black";
    // 0.04045 is where the straight and the curved part join, 0 and 0.003 lie on the straight part
    // and the rest on the curve, so the round trip uses both pieces and their seam.
    for (double v : {0.0, 0.003, 0.04045, 0.2, 0.5, 0.9, 1.0}) {
        EXPECT_NEAR(ColorVision::toSrgb(ColorVision::toLinear(v)), v, 1e-6)
            << v;  // the two pieces meet to 1e-7
    }
}

// A grey has three equal channels, and a matrix returns them unchanged when each of its rows adds
// up to 1. The test thus catches a wrong matrix entry that spoils a row's sum, without reading the
// matrix.
TEST(ColorVision, EverySimulationKeepsWhiteWhiteAndEachGreyTheSameGrey) {
    for (Vision vision : ColorVision::kAll) {
        for (float level : {1.0f, 0.73f, 0.5f, 0.2f, 0.0f}) {
            // The alpha differs from every grey level tried, so a channel written into alpha by
            // mistake would show.
            const eng::Color grey(level, level, level, 0.6f);
            const eng::Color seen = ColorVision::simulate(grey, vision);
            EXPECT_NEAR(seen.r, level, 2e-5f) << ColorVision::name(vision) << " " << level;
            EXPECT_NEAR(seen.g, level, 2e-5f) << ColorVision::name(vision) << " " << level;
            EXPECT_NEAR(seen.b, level, 2e-5f) << ColorVision::name(vision) << " " << level;
            EXPECT_EQ(seen.a, 0.6f) << "alpha is kept";
        }
    }
}

TEST(ColorVision, RedGreenDichromatsSeeAFlatColourWorldAndLoseRedAgainstGreen) {
    // Severity 1.0 of protanopia and deuteranopia removes one kind of cone: a plane of colours remains,
    // so the matrix has no inverse. Red and green, far apart for normal vision, come close.
    const eng::Color red = eng::Color::fromBytes(0xCC, 0x33, 0x33),
                     green = eng::Color::fromBytes(0x66, 0x80, 0x33);
    const double normal = ColorVision::difference(red, green, Vision::Normal);
    // The pair must start well apart, or falling below half of the normal difference would prove
    // little.
    EXPECT_GT(normal, 30);
    for (Vision vision : {Vision::Protanopia, Vision::Deuteranopia}) {
        // A zero determinant means the three output channels depend on each other, so different
        // colours can end up as the same one.
        EXPECT_NEAR(Determinant(ColorVision::matrix(vision)), 0, 1e-5) << ColorVision::name(vision);
        EXPECT_LT(ColorVision::difference(red, green, vision), normal / 2) << ColorVision::name(vision);
    }
    // Tritanopes lose blue against green instead, and keep red against green.
    const eng::Color blue = eng::Color::fromBytes(0x33, 0x66, 0xCC),
                     teal = eng::Color::fromBytes(0x33, 0x99, 0x88);
    // The same measure as for red and green, half the normal difference, now for a pair that
    // tritanopes confuse.
    EXPECT_LT(ColorVision::difference(blue, teal, Vision::Tritanopia),
              ColorVision::difference(blue, teal, Vision::Normal) / 2);
    // The counterpart: a pair outside the confusion must keep more than half of its difference, so
    // a simulation that merely dulls every colour fails.
    EXPECT_GT(ColorVision::difference(red, green, Vision::Tritanopia), normal / 2);
    EXPECT_EQ(ColorVision::matrix(Vision::Normal)[1][1], 1);
}
