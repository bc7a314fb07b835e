#pragma once

#include <atomic>
#include <cstdint>

namespace Valdrin::App {

// What this process has used so far, for reports that must stay honest on a busy machine: the
// processor time it was given (all its threads) and the memory it holds now.
double ProcessCpuSeconds();
// Resident memory in bytes, or a negative number where the system does not tell.
double ResidentBytes();
// Heap allocations (operator new) made so far, counted where a program replaces the allocation
// functions to count them (the valdrin program and the benchmarks); it stays 0 elsewhere.
inline std::atomic<uint64_t> HeapAllocations{0};

} // namespace Valdrin::App
