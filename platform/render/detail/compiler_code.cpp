/*
 * Remembers the code pages of the loaded LLVM library and drops them on request, with one mutex
 * guarding the shared record.
 */
#include "compiler_code.h"

#include <mutex>

#include "platform/engine/code_pages.h"

namespace bw::render::detail {

namespace {
std::mutex gMutex;
CodePages gCode;
}  // namespace

size_t findCompilerCode() {
    std::lock_guard lk(gMutex);
    gCode = CodePages::ofLibraries("libLLVM");
    gCode.drop();
    return gCode.bytes();
}

void dropCompilerCode() {
    std::lock_guard lk(gMutex);
    gCode.drop();
}

}  // namespace bw::render::detail
