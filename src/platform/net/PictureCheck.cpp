// PNG and JPEG headers read by hand: the signature, then the size from PNG's IHDR chunk or from the
// first JPEG start-of-frame segment.
#include "platform/net/PictureCheck.h"

#include <cstdint>

namespace eng {
namespace {

uint32_t bigEndian(std::string_view b, size_t at, size_t count) {
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i)
        value = (value << 8) | static_cast<uint8_t>(b[at + i]);
    return value;
}

std::optional<PictureHeader> pngHeader(std::string_view b) {
    // Signature (8), then the first chunk, which must be IHDR: length (4), type (4), width, height.
    if (b.size() < 24 || b.substr(12, 4) != "IHDR")
        return std::nullopt;
    const uint32_t w = bigEndian(b, 16, 4), h = bigEndian(b, 20, 4);
    if (w > 0x7fffffff || h > 0x7fffffff)
        return std::nullopt;
    return PictureHeader{PictureFormat::Png, static_cast<int>(w), static_cast<int>(h)};
}

bool isStartOfFrame(uint8_t marker) {
    // C0..CF are frames except C4 (Huffman tables), C8 (reserved) and CC (arithmetic coding).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<PictureHeader> jpegHeader(std::string_view b) {
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (static_cast<uint8_t>(b[at]) != 0xFF)
            return std::nullopt;
        const uint8_t marker = static_cast<uint8_t>(b[at + 1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA)  // end of image or scan data before any frame
            return std::nullopt;
        const uint32_t length = bigEndian(b, at + 2, 2);
        if (length < 2)
            return std::nullopt;
        if (isStartOfFrame(marker)) {
            // Length (2), precision (1), height (2), width (2).
            if (length < 7 || at + 9 > b.size())
                return std::nullopt;
            const int h = static_cast<int>(bigEndian(b, at + 5, 2));
            const int w = static_cast<int>(bigEndian(b, at + 7, 2));
            return PictureHeader{PictureFormat::Jpeg, w, h};
        }
        at += 2 + length;
    }
    return std::nullopt;
}

std::optional<PictureHeader> refuse(std::string* why, const char* reason) {
    if (why)
        *why = reason;
    return std::nullopt;
}

}  // namespace

std::optional<PictureHeader> inspectPicture(std::string_view bytes, const PictureLimits& limits,
                                            std::string* why) {
    if (bytes.size() > limits.maxBytes)
        return refuse(why, "larger than the allowed number of bytes");
    std::optional<PictureHeader> header;
    if (bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) {
        header = pngHeader(bytes);
    } else if (bytes.size() >= 3 && bytes.substr(0, 3) == std::string_view("\xFF\xD8\xFF", 3)) {
        header = jpegHeader(bytes);
    } else {
        return refuse(why, "neither a PNG nor a JPEG picture");
    }
    if (!header)
        return refuse(why, "a damaged picture header");
    if (header->width <= 0 || header->height <= 0)
        return refuse(why, "a picture without pixels");
    if (header->width > limits.maxWidth || header->height > limits.maxHeight)
        return refuse(why, "more pixels than allowed");
    return header;
}

}  // namespace eng
