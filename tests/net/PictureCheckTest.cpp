// Downloaded pictures are checked from their bytes before anything decodes them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/net/PictureCheck.h"

namespace {

// Builds the opening bytes of PNG and JPEG pictures by hand and checks the verdict, size and
// format that eng::inspectPicture reads from them. be32 writes a number with its highest byte
// first, as PNG stores lengths and sizes, and pngHeader strings such fields together. Neither
// header builder makes a picture that could be decoded, so an accepted case also shows that the
// header alone is enough.
std::string be32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// The signature and IHDR chunk of a PNG claiming width x height (the rest does not matter to the check).
std::string pngHeader(uint32_t width, uint32_t height) {
    // The length 13 covers the IHDR data: 4 bytes of width, 4 of height and the 5 that follow.
    // Those 5 need an explicit count because a plain literal would end at its first zero byte. The
    // closing zero stands where the checksum belongs.
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(width) + be32(height) +
           std::string("\x08\x06\x00\x00\x00", 5) + be32(0);
}

// A JPEG start with an APP0 segment, then a baseline frame header of width x height.
std::string jpegHeader(uint16_t width, uint16_t height, bool withFrame = true) {
    std::string b("\xFF\xD8", 2);
    // The segment's length field, 0x0010, counts itself but not the two marker bytes: 18 bytes in
    // all less 2 is 16.
    b += std::string("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
    if (withFrame) {
        b += std::string("\xFF\xC0\x00\x11\x08", 5);
        // A JPEG frame header holds the height before the width, the reverse of PNG, so the uneven
        // 64 x 48 case would expose a swap.
        b += {static_cast<char>(height >> 8), static_cast<char>(height), static_cast<char>(width >> 8),
              static_cast<char>(width)};
        b += std::string(12, '\x01');
    }
    b += std::string("\xFF\xDA\x00\x08", 4);
    return b;
}

struct Case {
    const char* what;
    std::string bytes;
    bool accepted;
    int width = 0, height = 0;
};

TEST(PictureCheck, AcceptsOnlyPngAndJpegWithinTheLimits) {
    // The limits are tried from both sides: 1024 passes and 1025 does not. The cut at 20 bytes
    // falls right after the width (8 signature, 4 length, 4 type, 4 width), so the height is
    // missing.
    const Case cases[] = {
        {"a PNG of 100 x 80", pngHeader(100, 80), true, 100, 80},
        {"a PNG at exactly the largest size", pngHeader(1024, 1024), true, 1024, 1024},
        {"a PNG claiming 20000 x 20000", pngHeader(20000, 20000), false},
        {"a PNG one pixel too wide", pngHeader(1025, 10), false},
        {"a PNG of no pixels", pngHeader(0, 10), false},
        {"a PNG cut off inside its header", pngHeader(10, 10).substr(0, 20), false},
        {"a PNG whose first chunk is not IHDR",
         std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "tEXt" + be32(10) + be32(10), false},
        {"a JPEG of 64 x 48", jpegHeader(64, 48), true, 64, 48},
        {"a JPEG claiming 4000 x 3000", jpegHeader(4000, 3000), false},
        {"a JPEG without a frame header", jpegHeader(64, 48, false), false},
        {"an HTML error page", "<html><body>404</body></html>", false},
        {"a GIF", "GIF89a\x01\x00\x01\x00", false},
        {"an SVG", "<svg xmlns='http://www.w3.org/2000/svg'/>", false},
        {"nothing", "", false},
        {"a PNG padded past 1 MiB", pngHeader(10, 10) + std::string(1024 * 1024, '\0'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        auto header = eng::inspectPicture(c.bytes, eng::PictureLimits{}, &why);
        EXPECT_EQ(header.has_value(), c.accepted) << why;
        // The size is read only when there is a header, so a wrong verdict is reported above
        // instead of an empty optional being read here.
        if (header && c.accepted) {
            EXPECT_EQ(header->width, c.width);
            EXPECT_EQ(header->height, c.height);
        }
        // A refusal has to come with a reason.
        if (!c.accepted) {
            EXPECT_FALSE(why.empty());
        }
    }
}

TEST(PictureCheck, TellsTheFormatFromTheBytes) {
    EXPECT_EQ(eng::inspectPicture(pngHeader(5, 5), {})->format, eng::PictureFormat::Png);
    EXPECT_EQ(eng::inspectPicture(jpegHeader(5, 5), {})->format, eng::PictureFormat::Jpeg);
}

}  // namespace
