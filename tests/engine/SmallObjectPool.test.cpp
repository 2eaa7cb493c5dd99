#include "engine/core/SmallObjectPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Ref.h"

namespace pool = engine::smallObjects;

namespace {

// Blocks are recycled only where the pool is on (not under AddressSanitizer).
#define SKIP_UNLESS_POOLING()                                                      \
    if (!pool::pooling()) GTEST_SKIP() << "the sanitizer build hands every block back"

struct Block {
    unsigned char* data;
    std::size_t size;
};

}  // namespace

TEST(SmallObjectPool, LiveBlocksOfEverySizeNeverOverlapAndSuitAnyObject) {
    // Enough blocks to fill several chunks, each filled with its own byte after all are taken.
    std::vector<Block> blocks;
    for (std::size_t i = 0; i < 3000; ++i) {
        const std::size_t size = 1 + (i * 37) % (pool::kLargestPooled + 200);  // some go past the pool
        blocks.push_back({static_cast<unsigned char*>(pool::allocate(size)), size});
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks[i].data) % alignof(std::max_align_t), 0u);
        std::memset(blocks[i].data, static_cast<int>(i % 251), blocks[i].size);
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& b = blocks[i];
        for (std::size_t k = 0; k < b.size; ++k)
            ASSERT_EQ(b.data[k], i % 251) << "block " << i << " of " << b.size << " bytes was overwritten";
    }
    for (const Block& b : blocks) pool::deallocate(b.data, b.size);
}

TEST(SmallObjectPool, AFreedBlockServesTheNextRequestOfItsSizeClassOnly) {
    SKIP_UNLESS_POOLING();
    struct Case {
        std::size_t freed, asked;
        bool reused;
    };
    const Case cases[] = {
        {24, 24, true},
        {17, 32, true},   // one 16-byte step
        {32, 33, false},  // the next step
        {1, 16, true},
        {pool::kLargestPooled, pool::kLargestPooled - 15, true},
    };
    for (const Case& c : cases) {
        void* freed = pool::allocate(c.freed);
        pool::deallocate(freed, c.freed);
        void* next = pool::allocate(c.asked);
        EXPECT_EQ(next == freed, c.reused) << c.freed << " bytes freed, " << c.asked << " asked";
        pool::deallocate(next, c.asked);
    }
}

TEST(SmallObjectPool, ARefDeletedThroughItsBaseReturnsTheWholeObjectsBlock) {
    SKIP_UNLESS_POOLING();
    struct Large : engine::Ref {
        char payload[300] = {};
    };
    engine::Ref* object = new Large();
    void* where = object;
    object->release();  // the last reference: deleted as a Ref
    void* next = pool::allocate(sizeof(Large));
    EXPECT_EQ(next, where) << "the block went back under the base class's size";
    pool::deallocate(next, sizeof(Large));
}

TEST(SmallObjectPool, ARefAlignedBeyondThePoolsStepGetsItsAlignment) {
    struct alignas(64) Wide : engine::Ref {
        char payload[8] = {};
    };
    // Small blocks taken in between move the pool's 16-byte steps through every place in 64.
    std::vector<void*> small;
    std::vector<Wide*> wide;
    for (int i = 0; i < 4; ++i) {
        small.push_back(pool::allocate(16));
        wide.push_back(new Wide());
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide.back()) % 64, 0u) << i;
    }
    for (Wide* object : wide) object->release();
    for (void* block : small) pool::deallocate(block, 16);
}
