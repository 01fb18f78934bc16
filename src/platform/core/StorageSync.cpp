// The desktop's data folder is on the disk: written files already last (DurableFile syncs them).
#include "platform/core/StorageSync.h"

namespace eng {

void StorageSync::install() {}

void StorageSync::markChanged() {}

void StorageSync::flushIfChanged() {}

}  // namespace eng
