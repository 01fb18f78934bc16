// The C library's memory settings.
#include "platform/core/Memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

void Memory::returnLargeBlocksToTheSystem() {
#if defined(__GLIBC__)
    // A fixed threshold also switches off glibc's raising of it after each freed large block.
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
}

}  // namespace eng
