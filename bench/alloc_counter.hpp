#pragma once

// Counts every heap allocation of the benchmark program, so a benchmark can show that a
// warmed-up loop makes none. Include it in exactly one file per benchmark program: it replaces
// the global allocation functions.

#include "app/process_usage.hpp"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

// The replacements are malloc/free underneath, which GCC cannot see through once it inlines them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace BenchAlloc {
// The program's own count, so what RunSim reports inside a benchmark is counted too.
inline std::atomic<uint64_t>& Count = Valdrin::App::HeapAllocations;

inline void* Allocate(std::size_t size) {
    Count.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
inline void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Count.fetch_add(1, std::memory_order_relaxed);
    auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
} // namespace BenchAlloc

void* operator new(std::size_t size) { return BenchAlloc::Allocate(size); }
void* operator new[](std::size_t size) { return BenchAlloc::Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return BenchAlloc::AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return BenchAlloc::AllocateAligned(size, align); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    BenchAlloc::Count.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
