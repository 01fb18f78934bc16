// The build's edition, compiled once per edition (see src/CMakeLists.txt).
#include "match/BuildEdition.h"

GameDownloadType BuildEdition() {
    return static_cast<GameDownloadType>(DC_GAME_DOWNLOAD_TYPE);
}
