#include "engine/core/Action.h"

#include <algorithm>
#include <new>

namespace engine {
namespace {

// Free blocks in lists by size, in steps of kGrain bytes up to kPooledBytes; a larger action
// comes from the heap. Per thread, so that no lock is needed (actions are made on the render
// thread; a block dropped elsewhere simply serves that thread next).
constexpr std::size_t kGrain = 16;
constexpr std::size_t kPooledBytes = 256;
constexpr std::size_t kSizeClasses = kPooledBytes / kGrain;

struct FreeBlock {
    FreeBlock* next;
};
thread_local FreeBlock* t_freeBlocks[kSizeClasses];

#ifdef KPX_ACTIONS_ON_THE_HEAP
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

std::size_t sizeClass(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

}  // namespace

void* Action::operator new(std::size_t size) {
    std::size_t cls = sizeClass(size);
    if (!kPooled || cls >= kSizeClasses) return ::operator new(size);
    if (FreeBlock* block = t_freeBlocks[cls]) {
        t_freeBlocks[cls] = block->next;
        return block;
    }
    // Fits any size of its class when reused; on a cache line's start, so that an action spans
    // as few lines as its size allows. Pooled blocks are never given back.
    return ::operator new((cls + 1) * kGrain, std::align_val_t{64});
}

void Action::operator delete(void* memory, std::size_t size) {
    if (!memory) return;
    std::size_t cls = sizeClass(size);
    if (!kPooled || cls >= kSizeClasses) {
        ::operator delete(memory);
        return;
    }
    auto* block = static_cast<FreeBlock*>(memory);
    block->next = t_freeBlocks[cls];
    t_freeBlocks[cls] = block;
}

void Action::startWithTarget(Node* target) {
    m_target = target;
    m_originalTarget = target;
}

void Action::stop() { m_target = nullptr; }

void ActionInterval::setDuration(float duration) { m_duration = std::max(0.0f, duration); }

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0;
}

bool ActionInterval::step(float dt) {
    m_elapsed += dt;
    float t = m_duration > 0 && !reachedEnd() ? std::min(1.0f, m_elapsed / m_duration) : 1.0f;
    update(std::max(0.0f, t));
    return reachedEnd();
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_done = false;
}

bool ActionInstant::step(float) {
    m_done = true;
    update(1);
    return m_done;  // a call-back may have started it again
}

}  // namespace engine
