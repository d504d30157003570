#pragma once
// Counts the calls of the global operator new in a program that links the
// counting allocator (CMake target darts_counting_allocator). Allocation tests
// and benchmarks read the count before and after the frames they measure.

namespace test {

long AllocationCount();

}  // namespace test
