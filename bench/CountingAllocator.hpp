#pragma once
// Every benchmark program replaces the global allocation functions with counting ones, so a
// benchmark can prove that the model's daily loop allocates nothing.

namespace veldra::bench {

// Heap allocations made by the program so far.
long long AllocationCount();

}  // namespace veldra::bench
