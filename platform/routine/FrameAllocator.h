#pragma once

#include <cstddef>

namespace engine {

/// Recycles the memory of routine frames and records: enemies start their routines every
/// time the pool lends them out, and a warm run should not touch the heap for that.
/// Blocks are kept per size class of 64 bytes up to 4 KiB; larger ones go to the heap.
/// Single-threaded, like every routine.
class FrameAllocator {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* p, std::size_t size) noexcept;
};

/// A standard allocator over FrameAllocator, for allocate_shared.
template <class T>
struct FramePoolAllocator {
    using value_type = T;
    FramePoolAllocator() = default;
    template <class U>
    FramePoolAllocator(const FramePoolAllocator<U>&) noexcept {
    }  // NOLINT(google-explicit-constructor)
    T* allocate(std::size_t n) { return static_cast<T*>(FrameAllocator::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { FrameAllocator::Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const FramePoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine
