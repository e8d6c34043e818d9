/*
 * Finds the executable parts of loaded files and asks the kernel to drop their pages. Each factory
 * sets a filter on the path and runs the finder, which has dl_iterate_phdr call visit once per
 * loaded object and collects page ranges. drop and bytes then work on those ranges alone. Where
 * BW_CODE_PAGES is not defined, the lists stay empty and drop does nothing.
 */
#include "code_pages.h"

#include <algorithm>
#include <functional>

#if defined(__linux__) && !defined(__ANDROID__)
#define BW_CODE_PAGES 1
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace bw {

struct CodePagesFinder {
    std::function<bool(const char* path)> wanted;
    CodePages found;

#if BW_CODE_PAGES
    // A library whose code is patched as it loads (text relocations) has written pages there.
    static bool hasTextRelocations(const dl_phdr_info* info) {
        for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
            const ElfW(Phdr)& ph = info->dlpi_phdr[i];
            if (ph.p_type != PT_DYNAMIC) continue;
            for (auto* d = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + ph.p_vaddr);
                 d->d_tag != DT_NULL; ++d)
                if (d->d_tag == DT_TEXTREL || (d->d_tag == DT_FLAGS && (d->d_un.d_val & DF_TEXTREL)))
                    return true;
        }
        return false;
    }

    static int visit(dl_phdr_info* info, size_t, void* data) {
        auto& self = *static_cast<CodePagesFinder*>(data);
        // Skipped objects return 0 as well, since any other value would end the walk over the
        // libraries.
        if (!info->dlpi_name || !self.wanted(info->dlpi_name) || hasTextRelocations(info)) return 0;
        const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
        for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
            const ElfW(Phdr)& ph = info->dlpi_phdr[i];
            if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X) || (ph.p_flags & PF_W)) continue;
            // Whole pages inside the segment only: a page shared with a neighbour is left alone.
            const uintptr_t from = (info->dlpi_addr + ph.p_vaddr + page - 1) & ~(page - 1);
            // Rounded down, as from is rounded up. With pages of 4096 bytes, code from 0x1234 to
            // 0x5678 gives 0x2000 to 0x5000, three pages; a segment without a whole page gives to
            // <= from and is left out.
            const uintptr_t to = (info->dlpi_addr + ph.p_vaddr + ph.p_filesz) & ~(page - 1);
            if (to > from) self.found.ranges_.push_back({from, to});
        }
        return 0;
    }
#endif

    CodePages run() {
#if BW_CODE_PAGES
        dl_iterate_phdr(visit, this);
#endif
        return std::move(found);
    }
};

namespace {
std::string_view fileName(std::string_view path) {
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
}  // namespace

CodePages CodePages::ofLibraries(std::string_view prefix) {
    CodePagesFinder f;
    f.wanted = [prefix](const char* path) {
        return path[0] && fileName(path).substr(0, prefix.size()) == prefix;
    };
    return f.run();
}

CodePages CodePages::ofEverything() {
    CodePagesFinder f;
    // The program itself has an empty name; the vDSO is the kernel's, not a file's.
    f.wanted = [](const char* path) { return fileName(path).substr(0, 10) != "linux-vdso"; };
    return f.run();
}

CodePages CodePages::loadedSince(const std::vector<std::string>& before) {
    CodePagesFinder f;
    // The whole path must match an entry of before. Capturing by reference is enough, because
    // run() finishes before this function returns.
    f.wanted = [&before](const char* path) {
        return path[0] && std::find(before.begin(), before.end(), path) == before.end();
    };
    return f.run();
}

void CodePages::drop() const {
#if BW_CODE_PAGES
    // The ranges are plain addresses noted when they were found, good only while those libraries
    // stay loaded.
    for (const Range& r : ranges_) madvise(reinterpret_cast<void*>(r.from), r.to - r.from, MADV_DONTNEED);
#endif
}

// The size of the ranges, however much of them is in memory at the moment.
size_t CodePages::bytes() const {
    size_t n = 0;
    for (const Range& r : ranges_) n += r.to - r.from;
    return n;
}

std::vector<std::string> loadedLibraries() {
    std::vector<std::string> names;
#if BW_CODE_PAGES
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name && info->dlpi_name[0])
                static_cast<std::vector<std::string>*>(data)->emplace_back(info->dlpi_name);
            return 0;
        },
        &names);
#endif
    return names;
}

}  // namespace bw
