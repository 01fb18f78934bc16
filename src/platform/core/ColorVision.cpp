// Colour appearance for the colour-vision checks: transfer curve, simulation, CIELAB and CIEDE2000.
#include "platform/core/ColorVision.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

namespace {

// Measures how different two colours look by passing both through the same chain: sRGB to linear
// light, the matrix of the chosen vision, back to sRGB, then to CIELAB, where ciede2000() gives
// one number. difference() runs the whole chain and the other functions are its steps, usable
// alone. The only stored data are constants, so calls do not affect each other. The hue helpers
// speak degrees, and Radians() converts just before each sine or cosine.
constexpr double kDegrees = 180.0 / std::numbers::pi;

double Radians(double degrees) {
    return degrees / kDegrees;
}

// Hue angle in degrees, 0..360; 0 for a colour without chroma.
double Hue(double b, double a) {
    if (a == 0 && b == 0) {
        return 0;
    }
    const double h = std::atan2(b, a) * kDegrees;
    // atan2 answers in -180..180, so negative angles are moved up a full turn: -90 becomes 270.
    return h < 0 ? h + 360 : h;
}

double Pow7(double x) {
    const double x2 = x * x;
    return x2 * x2 * x2 * x;
}

// The CIELAB companding of a tristimulus ratio.
double LabF(double t) {
    constexpr double kEpsilon = 216.0 / 24389.0, kKappa = 24389.0 / 27.0;
    // Cube root above the threshold, a straight line below it. The two meet there: the root of 216
    // / 24389 is 6 / 29, and the line gives (8 + 16) / 116, the same value.
    return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16) / 116;
}

}  // namespace

const char* ColorVision::name(Vision vision) {
    switch (vision) {
        case Vision::Normal:
            return "normal";
        case Vision::Protanopia:
            return "protanopia";
        case Vision::Deuteranopia:
            return "deuteranopia";
        case Vision::Tritanopia:
            return "tritanopia";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

double ColorVision::toLinear(double srgb) {
    // A straight line near black, a power curve above it: 0.5 in sRGB is about 0.214 in linear
    // light. toSrgb() is the inverse, with its threshold on the linear side.
    return srgb <= 0.04045 ? srgb / 12.92 : std::pow((srgb + 0.055) / 1.055, 2.4);
}

double ColorVision::toSrgb(double linear) {
    return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

const ColorVision::Matrix& ColorVision::matrix(Vision vision) {
    // Machado, Oliveira, Fernandes: "A Physiologically-based Model for Simulation of Color Vision
    // Deficiency", IEEE TVCG 15(6), 2009; the matrices for severity 1.0.
    static const Matrix kNormal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    static const Matrix kProtanopia{
        {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
    static const Matrix kDeuteranopia{
        {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
    static const Matrix kTritanopia{
        {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};
    switch (vision) {
        case Vision::Protanopia:
            return kProtanopia;
        case Vision::Deuteranopia:
            return kDeuteranopia;
        case Vision::Tritanopia:
            return kTritanopia;
        case Vision::Normal:
            break;
    }
    // Normal vision ends here, and so would a value outside the enumeration.
    return kNormal;
}

Color ColorVision::simulate(const Color& srgb, Vision vision) {
    // The matrices apply to linear light, so the transfer curve is undone before them and applied
    // again after.
    const std::array<double, 3> in{toLinear(srgb.r), toLinear(srgb.g), toLinear(srgb.b)};
    const Matrix& m = matrix(vision);
    std::array<float, 3> out{};
    for (size_t row = 0; row < 3; ++row) {
        const double linear = m[row][0] * in[0] + m[row][1] * in[1] + m[row][2] * in[2];
        // The matrices have negative entries and entries above one, so a result can leave 0..1:
        // under protanopia pure green gives 1.052583 in the red row and pure blue gives -0.204868.
        out[row] = static_cast<float>(toSrgb(std::clamp(linear, 0.0, 1.0)));
    }
    return {out[0], out[1], out[2], srgb.a};
}

Lab ColorVision::toLab(const Color& srgb) {
    const double r = toLinear(srgb.r), g = toLinear(srgb.g), b = toLinear(srgb.b);
    // sRGB primaries to XYZ; the white point is the sum of each row, so white has a = b = 0.
    const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
    const double fx = LabF(x / 0.95047), fy = LabF(y / 1.0), fz = LabF(z / 1.08883);
    // White has all three values at 1, so L = 116 - 16 = 100; black has 16 / 116 in each, so L =
    // 0.
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double ColorVision::ciede2000(const Lab& one, const Lab& two) {
    // Sharma, Wu, Dalal: "The CIEDE2000 Color-Difference Formula: Implementation Notes, Supplementary
    // Test Data, and Mathematical Observations", Color Res. Appl. 30(1), 2005, steps 1 to 3.
    const double c1 = std::hypot(one.a, one.b), c2 = std::hypot(two.a, two.b);
    const double cMean = (c1 + c2) / 2;
    // Stretches the a axis for colours near grey: g is 0.5 at zero chroma, about 0.146 at a mean
    // chroma of 25, and nears 0 for vivid colours.
    const double g = 0.5 * (1 - std::sqrt(Pow7(cMean) / (Pow7(cMean) + Pow7(25.0))));
    const double a1 = (1 + g) * one.a, a2 = (1 + g) * two.a;
    const double c1p = std::hypot(a1, one.b), c2p = std::hypot(a2, two.b);
    const double h1p = Hue(one.b, a1), h2p = Hue(two.b, a2);

    const double dL = two.L - one.L;
    const double dC = c2p - c1p;
    double dh = 0;
    // A grey has no hue, so when either chroma is 0 the hue difference stays 0.
    if (c1p * c2p != 0) {
        dh = h2p - h1p;
        // Takes the short way round the circle: from 350 to 10 degrees the plain difference is
        // -340, which becomes 20.
        if (dh > 180) {
            dh -= 360;
        } else if (dh < -180) {
            dh += 360;
        }
    }
    // Turns the angle into a distance that grows with chroma, so the same hue step counts for less
    // between dull colours.
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(Radians(dh / 2));

    const double lMean = (one.L + two.L) / 2;
    const double cpMean = (c1p + c2p) / 2;
    // With one grey colour the plain sum is kept: Hue() gave 0 for the grey, so the sum is the
    // other colour's hue.
    double hMean = h1p + h2p;
    if (c1p * c2p != 0) {
        if (std::abs(h1p - h2p) <= 180) {
            hMean /= 2;
        } else {
            // Averages across the 0 degree seam: 350 and 20 add up to 370, giving 5 instead of
            // 185; 300 and 20 add up to 320, giving 340.
            hMean = hMean < 360 ? (hMean + 360) / 2 : (hMean - 360) / 2;
        }
    }
    const double t = 1 - 0.17 * std::cos(Radians(hMean - 30)) + 0.24 * std::cos(Radians(2 * hMean)) +
                     0.32 * std::cos(Radians(3 * hMean + 6)) - 0.20 * std::cos(Radians(4 * hMean - 63));
    const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double rc = 2 * std::sqrt(Pow7(cpMean) / (Pow7(cpMean) + Pow7(25.0)));
    const double lOff = (lMean - 50) * (lMean - 50);
    // Lightness steps count fully at a mean L of 50, where the divisor is 1, and less towards
    // black or white, where it reaches about 1.75.
    const double sl = 1 + 0.015 * lOff / std::sqrt(20 + lOff);
    const double sc = 1 + 0.045 * cpMean;
    const double sh = 1 + 0.015 * cpMean * t;
    // Ties chroma and hue differences together in the blues: dTheta peaks at 30 when the mean hue
    // is 275 and fades quickly on either side, taking this term towards 0.
    const double rt = -std::sin(Radians(2 * dTheta)) * rc;
    const double l = dL / sl, c = dC / sc, h = dH / sh;
    return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

double ColorVision::difference(const Color& one, const Color& two, Vision vision) {
    return ciede2000(toLab(simulate(one, vision)), toLab(simulate(two, vision)));
}

}  // namespace eng
