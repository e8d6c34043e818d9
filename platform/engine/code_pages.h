// The code of loaded libraries, as pages of the process's memory that can be given back: an
// executable segment that was never written is exactly the file's contents, so unmapping its
// pages (madvise MADV_DONTNEED) loses nothing. They stay in the system's file cache, and code that
// runs again maps back, from the cache, the pages it runs. The kernel maps a library's code in
// large pieces as it loads, so a library of which little or nothing runs (a shader compiler
// between compiles, the hundred codec and network libraries a media library pulls in) holds
// megabytes of the game's memory until its pages are dropped. Linux; elsewhere nothing is found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

class CodePages {
public:
    // The code of the loaded libraries whose file name starts with `prefix` ("libLLVM").
    static CodePages ofLibraries(std::string_view prefix);
    // The code of the program and of every loaded library (but the kernel's vDSO).
    static CodePages ofEverything();
    // The code of the libraries loaded since `before` (loadedLibraries()) was taken.
    static CodePages loadedSince(const std::vector<std::string>& before);

    void drop() const;  // a system call per segment, a few microseconds when little is mapped
    size_t bytes() const;
    bool empty() const { return ranges_.empty(); }

private:
    struct Range {
        uintptr_t from, to;
    };
    std::vector<Range> ranges_;
    friend struct CodePagesFinder;
};

// The paths of the libraries loaded now.
std::vector<std::string> loadedLibraries();

}  // namespace bw
