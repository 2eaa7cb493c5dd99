#pragma once
// Memory for the engine's small objects: nodes, actions and the slots of weak handles.
//
// A board replaces a removed piece's nodes and actions with others of the same sizes within a few
// frames. A free list per size class (16-byte steps up to kLargestPooled) hands such memory
// straight back, without the general allocator's bins, splitting and merging. Memory taken for a
// size class stays with it for the life of the process; larger blocks go to the general allocator.
// Nothing may depend on where a block lands (see DESIGN.md, determinism).
// Render thread only, like the objects it holds.
//
// Under AddressSanitizer every block comes from and goes back to the general allocator, so that
// a use after free or a leak is still reported at the object that caused it.

#include <cstddef>
#include <new>

namespace engine {
namespace smallObjects {

constexpr std::size_t kLargestPooled = 1024;

// Never null: throws std::bad_alloc like operator new.
void* allocate(std::size_t size);
// `size` is the size given to allocate().
void deallocate(void* block, std::size_t size) noexcept;

// Whether blocks are pooled in this build (false under AddressSanitizer).
bool pooling();

}  // namespace smallObjects
}  // namespace engine
