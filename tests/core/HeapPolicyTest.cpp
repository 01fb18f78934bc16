// Large blocks go back to the system when freed, however large the blocks freed before them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/core/HeapPolicy.h"

#if defined(__GLIBC__)
#include <malloc.h>

namespace {

// Bytes the allocator holds in blocks mapped on their own.
std::size_t mappedBytes() {
    return mallinfo2().hblkhd;
}

// A window-sized picture (2560 x 1440, 4 bytes a pixel) made and freed twice: without the policy the
// first one's freeing raises glibc's threshold past its size and the second is carved from the heap,
// whose pages stay resident after it is freed.
TEST(HeapPolicy, MapsEveryLargeBlockOnItsOwnEvenAfterALargerOneWasFreed) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator stands in for glibc's";
#endif
    eng::HeapPolicy::returnLargeBlocks();
    constexpr std::size_t kFrame = 2560u * 1440u * 4u;
    for (int round = 0; round < 2; ++round) {
        const std::size_t before = mappedBytes();
        auto* block = static_cast<unsigned char*>(std::malloc(kFrame));
        ASSERT_NE(block, nullptr);
        std::memset(block, round, kFrame);
        EXPECT_GE(mappedBytes(), before + kFrame) << "round " << round;
        std::free(block);
        EXPECT_LT(mappedBytes(), before + kFrame) << "round " << round;
    }
    // Just over the threshold is mapped too.
    const std::size_t before = mappedBytes();
    auto* small = static_cast<unsigned char*>(std::malloc(eng::HeapPolicy::kOwnMappingFrom + 4096));
    ASSERT_NE(small, nullptr);
    std::memset(small, 1, eng::HeapPolicy::kOwnMappingFrom + 4096);
    EXPECT_GT(mappedBytes(), before);
    std::free(small);
}

}  // namespace
#endif
