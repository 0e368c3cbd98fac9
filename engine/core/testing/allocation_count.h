// Counts the heap allocations of a test or benchmark binary, so a steady frame can be shown to make
// none. Include this header in exactly one source file of the binary: it replaces the global
// operator new and delete.
//
//   long before = engine::testing::allocationCount();
//   engine.frame(dt);
//   EXPECT_EQ(engine::testing::allocationCount() - before, 0);
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace engine::testing {

inline std::atomic<long> allocations{0};

inline long allocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

// One allocation the optimiser cannot leave out (it may remove a new and delete of a value nobody
// reads): shows that the counter counts, in an optimised build too.
inline void allocateOnce() {
    int* volatile p = new int(1);
    delete p;
}

}  // namespace engine::testing

// A second source file of a binary that already has the counter reads it without the replacements:
// it defines SNAPMIRE_ALLOCATION_COUNT_READ_ONLY before including this header.
#ifndef SNAPMIRE_ALLOCATION_COUNT_READ_ONLY
// The replacements pair malloc with free on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    engine::testing::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
// The nothrow form too (the GL driver's code generator uses it): left to the sanitizer's own, its
// blocks would come back through the delete above and be reported as mismatched.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    engine::testing::allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
#endif
