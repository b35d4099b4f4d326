/*
 * Counts every global scalar and array allocation in one relaxed atomic counter and serves it from
 * malloc, with every delete going to free. Benchmarks read AllocationCount before and after a loop
 * and subtract.
 */
#include "CountingAllocator.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> gAllocations{0};
}

long long veldra::bench::AllocationCount() { return gAllocations.load(std::memory_order_relaxed); }

// The replacements pair malloc with free on purpose; GCC, seeing new and free, would flag them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  // A zero-size request takes one byte, so a successful new never returns null.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
