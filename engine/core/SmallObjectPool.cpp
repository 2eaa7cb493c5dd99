#include "engine/core/SmallObjectPool.h"

#if defined(__SANITIZE_ADDRESS__)
#define KPX_POOL_PASS_THROUGH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KPX_POOL_PASS_THROUGH 1
#endif
#endif
#ifndef KPX_POOL_PASS_THROUGH
#define KPX_POOL_PASS_THROUGH 0
#endif

namespace engine {
namespace smallObjects {
namespace {

constexpr std::size_t kStep = 16;  // keeps every block aligned for any fundamental type
constexpr std::size_t kClasses = kLargestPooled / kStep;
constexpr std::size_t kChunkBytes = 64 * 1024;
static_assert(kStep >= alignof(std::max_align_t), "blocks must suit any object");

struct FreeBlock {
    FreeBlock* next;
};

// Chunks are carved front to back; each starts with the address of the one before it, so that
// every chunk stays reachable (a leak checker sees them as held, not lost).
struct Chunk {
    Chunk* previous;
};
constexpr std::size_t kChunkHeader = (sizeof(Chunk) + kStep - 1) / kStep * kStep;

// Zero-initialised at load time: no construction order to mind, no guard on each call.
struct Pool {
    FreeBlock* free[kClasses];
    Chunk* newest;
    char* cursor;  // the untouched rest of the newest chunk
    char* end;
} s_pool;

std::size_t classOf(std::size_t size) { return (size - 1) / kStep; }

void* carve(std::size_t bytes) {
    if (static_cast<std::size_t>(s_pool.end - s_pool.cursor) < bytes) {
        auto* chunk = static_cast<Chunk*>(::operator new(kChunkBytes));
        chunk->previous = s_pool.newest;
        s_pool.newest = chunk;
        s_pool.cursor = reinterpret_cast<char*>(chunk) + kChunkHeader;
        s_pool.end = reinterpret_cast<char*>(chunk) + kChunkBytes;
    }
    void* block = s_pool.cursor;
    s_pool.cursor += bytes;
    return block;
}

}  // namespace

bool pooling() { return !KPX_POOL_PASS_THROUGH; }

void* allocate(std::size_t size) {
    if (KPX_POOL_PASS_THROUGH || size > kLargestPooled) return ::operator new(size);
    if (size == 0) size = 1;
    FreeBlock*& head = s_pool.free[classOf(size)];
    if (FreeBlock* block = head) {
        head = block->next;
        return block;
    }
    return carve((classOf(size) + 1) * kStep);
}

void deallocate(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (KPX_POOL_PASS_THROUGH || size > kLargestPooled) {
        ::operator delete(block);
        return;
    }
    if (size == 0) size = 1;
    FreeBlock*& head = s_pool.free[classOf(size)];
    head = new (block) FreeBlock{head};
}

}  // namespace smallObjects
}  // namespace engine
