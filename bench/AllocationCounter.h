#pragma once

// Counts every heap allocation of the benchmark program: a warm frame should make none.
// Replaces the global operator new, so include it in exactly one file per program.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// Atomic: test programs allocate on several threads (the audio callback, clip baking).
std::atomic<std::uint64_t> g_Allocations{0};
// Called at every counted allocation when set (a profiling aid: print where it came from).
std::atomic<void (*)()> g_OnAllocation{nullptr};

void Count() {
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void (*hook)() = g_OnAllocation.load(std::memory_order_relaxed)) {
        hook();
    }
}

void* Allocate(std::size_t n) {
    Count();
    if (void* p = std::malloc(n != 0 ? n : 1)) {
        return p;
    }
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t n, std::align_val_t align) {
    Count();
    const auto a = static_cast<std::size_t>(align);
    const std::size_t rounded = ((n != 0 ? n : 1) + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded)) {
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(n != 0 ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(n != 0 ? n : 1);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return AllocateAligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return AllocateAligned(n, a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
