// Ogg Vorbis files of the game's mono sounds: written through libvorbisenc, read back (decoded) through
// libvorbisfile so that the checks judge what the game will play.
#pragma once

#include <string>

#include "Wave.h"

namespace sfx {

// Variable bit rate at a Vorbis quality of -0.1 (smallest) to 1 (best); false when the file cannot be
// written or the encoder refuses the settings.
bool writeOgg(const std::string& path, const Wave& wave, float quality);
// The decoded samples (channels averaged); false for a file that is not Ogg Vorbis at the game's rate.
bool readOgg(const std::string& path, Wave& wave);

}  // namespace sfx
