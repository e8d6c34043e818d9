// The software rasteriser (llvmpipe) compiles shaders with LLVM, a 100 MB library of code that
// runs only while a shader, or a new state of one, is compiled. Loading it and each compile leave
// tens of megabytes of its code mapped into the game's memory, where they stay although nothing
// runs them. dropCompilerCode() unmaps those pages from the process (platform/engine/code_pages.h):
// the code stays in the system's file cache, and a later compile maps back (from the cache, without
// reading the disk) the pages it runs. Where no such library is loaded (a phone's GPU driver) both
// do nothing.
#pragma once

#include <cstddef>

namespace bw::render::detail {

// Finds the compiler's code among the loaded libraries (once the GL context exists) and drops it.
// Returns the bytes of address range found.
size_t findCompilerCode();
// Drops the code found last time (a system call of a few microseconds when little is mapped).
void dropCompilerCode();

}  // namespace bw::render::detail
