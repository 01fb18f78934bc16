// Replacing a small file so that after a crash or a power cut it holds either the old bytes or the
// new ones, never nothing and never half.
#pragma once

#include <string>
#include <string_view>

namespace eng {

class DurableFile {
public:
    // Writes `bytes` to "<path>.new" with permissions `mode` (whatever the umask), flushes it to the
    // disk, renames it over `path` and flushes the folder, so that the rename itself is on the disk.
    // False, with `path` untouched and no temporary file left, when any step fails.
    static bool replace(const std::string& path, std::string_view bytes, unsigned mode);
};

}  // namespace eng
