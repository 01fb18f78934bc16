// Mersenne Twister with our own range mapping, because the standard distributions differ between libraries.
#include "platform/core/Random.h"

#include <random>

namespace eng {
namespace {

std::mt19937& generator() {
    static std::mt19937 gen(5489u);
    return gen;
}

// Unbiased integer in [0, n) by rejection.
uint32_t below(uint32_t n) {
    const uint32_t limit = static_cast<uint32_t>((uint64_t{1} << 32) / n * n - 1);
    uint32_t x;
    do {
        x = generator()();
    } while (x > limit);
    return x % n;
}

}  // namespace

void Random::Seed(uint64_t seed) {
    std::seed_seq seq{static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32)};
    generator().seed(seq);
}

uint32_t Random::NextBits() {
    return generator()();
}

int Random::Range(int a, int b) {
    if (b <= a) {
        return a;
    }
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    return static_cast<int>(a + static_cast<int64_t>(below(span)));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps, so 0 and 1 are both reachable.
    return static_cast<float>(generator()() >> 8) / 16777215.f;
}

float Random::Range(float a, float b) {
    float v = a + (b - a) * Value();
    // Guard against rounding past the upper end.
    return (a <= b) ? (v > b ? b : v) : (v < b ? b : v);
}

Color Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                       float valueMax) {
    float h = Range(hueMin, hueMax);
    float s = Range(saturationMin, saturationMax);
    float v = Range(valueMin, valueMax);
    return Color::fromHSV(h >= 1.f ? 0.f : h, s, v);
}

}  // namespace eng
