#include "compiler_code.h"

#include <cstdint>
#include <mutex>
#include <vector>

#if defined(__linux__) && !defined(__ANDROID__)
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#endif

namespace bw::render::detail {

namespace {

struct Range {
    uintptr_t from, to;
};

std::mutex gMutex;
std::vector<Range> gRanges;

#if defined(__linux__) && !defined(__ANDROID__)
bool isCompilerLibrary(const char* path) {
    const char* base = std::strrchr(path, '/');
    base = base ? base + 1 : path;
    return std::strncmp(base, "libLLVM", 7) == 0;
}

// A library whose code is patched as it loads (text relocations) has written pages there.
bool hasTextRelocations(const dl_phdr_info* info) {
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_DYNAMIC) continue;
        for (auto* d = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + ph.p_vaddr); d->d_tag != DT_NULL;
             ++d)
            if (d->d_tag == DT_TEXTREL || (d->d_tag == DT_FLAGS && (d->d_un.d_val & DF_TEXTREL))) return true;
    }
    return false;
}

int collect(dl_phdr_info* info, size_t, void* data) {
    if (!info->dlpi_name || !isCompilerLibrary(info->dlpi_name) || hasTextRelocations(info)) return 0;
    auto& ranges = *static_cast<std::vector<Range>*>(data);
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X) || (ph.p_flags & PF_W)) continue;
        // Whole pages inside the segment only: a page shared with a neighbour is left alone.
        const uintptr_t from = (info->dlpi_addr + ph.p_vaddr + page - 1) & ~(page - 1);
        const uintptr_t to = (info->dlpi_addr + ph.p_vaddr + ph.p_filesz) & ~(page - 1);
        if (to > from) ranges.push_back({from, to});
    }
    return 0;
}

void drop(const std::vector<Range>& ranges) {
    for (const Range& r : ranges) madvise(reinterpret_cast<void*>(r.from), r.to - r.from, MADV_DONTNEED);
}
#endif

}  // namespace

size_t findCompilerCode() {
    std::lock_guard lk(gMutex);
    gRanges.clear();
#if defined(__linux__) && !defined(__ANDROID__)
    dl_iterate_phdr(collect, &gRanges);
    drop(gRanges);
#endif
    size_t bytes = 0;
    for (const Range& r : gRanges) bytes += r.to - r.from;
    return bytes;
}

void dropCompilerCode() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::lock_guard lk(gMutex);
    drop(gRanges);
#endif
}

}  // namespace bw::render::detail
