#include "platform/core/HeapPolicy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

void HeapPolicy::returnLargeBlocks() {
#if defined(__GLIBC__)
    // Setting the threshold at all switches off glibc's moving of it.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kOwnMappingFrom));
#endif
}

}  // namespace eng
