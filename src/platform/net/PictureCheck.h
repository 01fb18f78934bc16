// Checks downloaded bytes before anything decodes them: only PNG and JPEG, told from their first bytes
// (never from the address), with the picture's size read from its header and bounded, so that a
// hostile or broken server cannot make the game decode a huge or foreign file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

enum class PictureFormat { Png, Jpeg };

struct PictureLimits {
    size_t maxBytes = 1024 * 1024;
    int maxWidth = 1024;
    int maxHeight = 1024;
};

struct PictureHeader {
    PictureFormat format = PictureFormat::Png;
    int width = 0;
    int height = 0;
};

// The header of a picture within the limits, or nothing; `why` (when given) then says what was wrong.
std::optional<PictureHeader> inspectPicture(std::string_view bytes, const PictureLimits& limits,
                                            std::string* why = nullptr);

}  // namespace eng
