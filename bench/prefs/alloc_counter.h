// Counts every heap allocation of the program: the global operator new is replaced in
// alloc_counter.cpp, kept apart so the compiler never sees it next to the code it measures.
#pragma once

namespace bw::bench {

// Allocations through operator new since the program started.
long heapAllocations();

}  // namespace bw::bench
