// The file behind a sound clip's name: its path under the assets. The sounds ship as Ogg Vorbis; a clip
// still named with ".wav" finds its ".ogg" file (and the other way round), so older names keep playing.
#pragma once

#include <string>

namespace eng {

class ClipFile {
public:
    // The asset path of the clip's file; the clip's own path when neither file exists.
    static std::string path(const std::string& clip);
    // The clip's length in seconds read from its file (WAV or Ogg Vorbis), 0 when it cannot be read.
    static double length(const std::string& clip);
};

}  // namespace eng
