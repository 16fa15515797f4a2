/*
 * Keeps freed blocks of up to 4 KiB in one linked list per size class and hands out the last freed
 * first.
 */
#include "platform/routine/FrameAllocator.h"

#include <array>
#include <new>

namespace engine {
namespace {

constexpr std::size_t kClass = 64;
constexpr std::size_t kClasses = 64;  // up to 4 KiB

struct FreeBlock {
    FreeBlock* next;
};

std::array<FreeBlock*, kClasses>& FreeLists() {
    static std::array<FreeBlock*, kClasses> lists{};
    return lists;
}

// Rounds up: 65 bytes give class 2, list index 1; 0 bytes give class 0, which bypasses the lists.
std::size_t ClassOf(std::size_t size) {
    return (size + kClass - 1) / kClass;
}

}  // namespace

void* FrameAllocator::Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c == 0 || c > kClasses) {
        return ::operator new(size);
    }
    FreeBlock*& head = FreeLists()[c - 1];
    if (head) {
        FreeBlock* b = head;
        head = b->next;
        return b;
    }
    // The full class size, so the block fits any later request of its class.
    return ::operator new(c* kClass);
}

void FrameAllocator::Free(void* p, std::size_t size) noexcept {
    if (!p) {
        return;
    }
    // Needs the size given to Allocate, or the block may join the wrong list.
    const std::size_t c = ClassOf(size);
    if (c == 0 || c > kClasses) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    FreeBlock*& head = FreeLists()[c - 1];
    b->next = head;
    head = b;
}

}  // namespace engine
