// A colour gradient over 0..1 (a particle's life): keys sorted by time, linear between them.
#pragma once

#include <vector>

#include "platform/core/Color.h"

namespace eng {

struct GradientKey {
    float time;  // 0..1
    Color color;
};

class Gradient {
public:
    Gradient() = default;
    explicit Gradient(std::vector<GradientKey> keys);
    static Gradient constant(Color color) { return Gradient({{0, color}}); }
    static Gradient between(Color from, Color to) { return Gradient({{0, from}, {1, to}}); }

    // White when there are no keys; the first or last key's colour outside their times.
    Color evaluate(float t) const;
    const std::vector<GradientKey>& keys() const { return keys_; }
    void setKeys(std::vector<GradientKey> keys);

private:
    std::vector<GradientKey> keys_;
};

}  // namespace eng
