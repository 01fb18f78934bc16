// How far apart two colours look, to people with normal colour vision and to people with one of the
// three kinds of dichromacy: sRGB and linear light, CIELAB under D65, the CIEDE2000 difference and
// simulated protanopia, deuteranopia and tritanopia.
#pragma once

#include <array>

#include "platform/core/Color.h"

namespace eng {

// CIELAB coordinates: L in 0..100.
struct Lab {
    double L = 0, a = 0, b = 0;
};

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };

class ColorVision {
public:
    using Matrix = std::array<std::array<double, 3>, 3>;
    static constexpr std::array<Vision, 4> kAll{Vision::Normal, Vision::Protanopia, Vision::Deuteranopia,
                                                Vision::Tritanopia};

    // "normal", "protanopia", "deuteranopia", "tritanopia".
    static const char* name(Vision vision);

    // The sRGB transfer curve of one channel, both in 0..1.
    static double toLinear(double srgb);
    static double toSrgb(double linear);

    // The simulation on linear RGB: Machado, Oliveira and Fernandes (2009) at severity 1.0; the
    // identity for normal vision. Each row sums to one, so greys stay the same grey.
    static const Matrix& matrix(Vision vision);
    // What a person with `vision` sees of an sRGB colour, as the sRGB colour that looks the same to
    // everyone (clamped to the sRGB gamut). Alpha is kept.
    static Color simulate(const Color& srgb, Vision vision);

    // CIELAB of an sRGB colour (alpha ignored), reference white D65.
    static Lab toLab(const Color& srgb);
    // The CIEDE2000 colour difference (kL = kC = kH = 1); symmetric.
    static double ciede2000(const Lab& one, const Lab& two);
    // CIEDE2000 between two sRGB colours as a person with `vision` sees them.
    static double difference(const Color& one, const Color& two, Vision vision);
};

}  // namespace eng
