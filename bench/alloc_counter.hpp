#pragma once

// The heap allocations the benchmark program has made so far, so a benchmark can show that a
// warmed-up loop makes none. Every benchmark links the program's counting allocation functions
// (app/heap_count.cpp), so what RunSim reports inside a benchmark is counted the same way.

#include "app/process_usage.hpp"

#include <atomic>
#include <cstdint>

namespace BenchAlloc {
inline std::atomic<uint64_t>& Count = Valdrin::App::HeapAllocations;
} // namespace BenchAlloc
