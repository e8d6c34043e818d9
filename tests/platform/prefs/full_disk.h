// A disk that can be made full at will, for tests: an SQLite file layer over the normal one that,
// while full, refuses to grow any file (writes, growing truncates, new -shm regions) the way a
// full ext4 or tmpfs does (ENOSPC), and passes everything else through.
#pragma once

namespace bw::test {

class FullDisk {
public:
    // Becomes SQLite's default file layer until destroyed; connections opened meanwhile use it.
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    void setFull(bool full);
    // Writes refused since the last setFull(true).
    int refusals() const;
};

}  // namespace bw::test
