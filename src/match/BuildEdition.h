// The edition this program was built as (the CMake setting DC_GAME_DOWNLOAD_TYPE).
#pragma once

#include "match/MatchTypes.h"

GameDownloadType BuildEdition();
