/*
 * Puts a thin SQLite VFS in front of the default one and makes it the default while a FullDisk
 * lives. Opening a file builds our handle with the real layer's handle behind it, and calls on
 * ours are forwarded to the real one. Those that may need room ask refuse() first and return an
 * SQLite error while the shared flag is set. The state is global to the process: a second FullDisk
 * alive at the same time would find this layer as the default and wrap it around itself.
 */
#include "full_disk.h"

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace bw::test {

namespace {

std::atomic<bool> gFull{false};
std::atomic<int> gRefusals{0};
sqlite3_vfs* gReal = nullptr;
// SQLite keeps the address given at registration, and connections keep it too, so this has static
// storage and outlives the FullDisk object.
sqlite3_vfs gVfs;

// Our file handle; the real layer's handle follows it in the same allocation.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

// Callers put this last in their conditions, so only calls that are really turned down are
// counted.
bool refuse() {
    if (!gFull) return false;
    ++gRefusals;
    errno = ENOSPC;
    return true;
}

int xClose(sqlite3_file* f) {
    sqlite3_file* r = real(f);
    return r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
}
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    return real(f)->pMethods->xRead(real(f), buf, n, off);
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    if (refuse()) return SQLITE_FULL;
    return real(f)->pMethods->xWrite(real(f), buf, n, off);
}
// Shrinking needs no room and passes: with a file of 8192 bytes, a truncate to 4096 goes through
// while full and one to 12288 is refused.
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    sqlite3_int64 now = 0;
    real(f)->pMethods->xFileSize(real(f), &now);
    if (size > now && refuse()) return SQLITE_FULL;
    return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int xLock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int xUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    // Growing the file ahead of time is growing it.
    if (op == SQLITE_FCNTL_SIZE_HINT && refuse()) return SQLITE_FULL;
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    // A region not yet in the -shm has to be written to exist.
    if (refuse()) {
        *out = nullptr;
        return SQLITE_IOERR_SHMSIZE;
    }
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); }
int xFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
    return real(f)->pMethods->xFetch(real(f), off, n, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    return real(f)->pMethods->xUnfetch(real(f), off, p);
}

const sqlite3_io_methods kMethods = {
    3,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    xShmMap,
    xShmLock,
    xShmBarrier,
    xShmUnmap,
    xFetch,
    xUnfetch,
};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    // The constructor adds sizeof(File) to szOsFile, so the block SQLite allocates has room for
    // the real handle here.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    std::memset(file->real, 0, static_cast<size_t>(gReal->szOsFile));
    // Cleared before the refusal below can return, because SQLite would call xClose on a handle
    // with methods set.
    file->base.pMethods = nullptr;
    // A file that does not exist yet needs room for its first block.
    if ((flags & SQLITE_OPEN_CREATE) && name && access(name, F_OK) != 0 && refuse()) return SQLITE_CANTOPEN;
    int rc = gReal->xOpen(gReal, name, file->real, flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even when the open failed.
    if (file->real->pMethods) file->base.pMethods = &kMethods;
    return rc;
}

}  // namespace

FullDisk::FullDisk() {
    gReal = sqlite3_vfs_find(nullptr);
    // The copy takes over the calls not replaced below, such as deleting and checking files.
    gVfs = *gReal;
    gVfs.zName = "bw-full-disk";
    gVfs.szOsFile = static_cast<int>(sizeof(File)) + gReal->szOsFile;
    gVfs.xOpen = xOpen;
    // The real xOpen is handed gReal, so it still sees its own pAppData.
    gVfs.pAppData = nullptr;
    gFull = false;
    gRefusals = 0;
    sqlite3_vfs_register(&gVfs, 1);
}

FullDisk::~FullDisk() {
    sqlite3_vfs_unregister(&gVfs);
    sqlite3_vfs_register(gReal, 1);
    gFull = false;
}

void FullDisk::setFull(bool full) {
    gFull = full;
    // Making room again keeps the count, so it can still be read afterwards.
    if (full) gRefusals = 0;
}

int FullDisk::refusals() const { return gRefusals; }

}  // namespace bw::test
