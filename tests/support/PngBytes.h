// Real PNG files made by SDL2_image, for tests and benchmarks of pictures read from bytes.
#pragma once

#include <cstdint>
#include <string>

namespace dc::test {

// The bytes of a PNG of width x height pixels of one opaque colour.
std::string PngBytes(int width, int height, uint8_t r, uint8_t g, uint8_t b);

}  // namespace dc::test
