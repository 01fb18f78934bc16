// The engine's one random generator: seedable, and the same sequence on every machine.
#pragma once

#include <cstdint>

#include "platform/core/Color.h"

namespace eng {

class Random {
public:
    static void Seed(uint64_t seed);
    // Uniform integer in [a, b); a when b <= a.
    static int Range(int a, int b);
    // Uniform float in [a, b], both ends included.
    static float Range(float a, float b);
    // Uniform float in [0, 1].
    static float Value();
    // A colour whose hue, saturation and value are each uniform in their range (all in 0..1).
    static Color ColorHSV(float hueMin = 0, float hueMax = 1, float saturationMin = 0,
                          float saturationMax = 1, float valueMin = 0, float valueMax = 1);
    // 32 uniformly random bits.
    static uint32_t NextBits();
};

}  // namespace eng
