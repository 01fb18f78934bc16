// A VFS shim over the system's: every method passes through; writes, truncation, syncs and the
// write-ahead index's growth fail while a failure is chosen.
#include "support/FailingVfs.h"

#include <sqlite3.h>

#include <cstring>
#include <stdexcept>

namespace dc::test {

namespace {

// Wraps SQLite's default VFS and turns chosen file operations into errors. The constructor copies
// that VFS into shim, swaps in its own open and last-error functions and registers the copy as the
// default. shimOpen then gives each file it opens the kMethods table, whose functions forward to
// the real file unless a failure is chosen and the call is a write, a truncation or a growth of
// the shared-memory index. Both variables are shared state, so only one FailingVfs may exist at a
// time.
sqlite3_vfs* real = nullptr;
sqlite3_vfs shim;

struct ShimFile {
    // Must stay the first member: SQLite passes a pointer to it, and inner casts that pointer back
    // to the whole struct.
    sqlite3_file base;
    sqlite3_file* real;  // allocated right after this struct
};

sqlite3_file* inner(sqlite3_file* file) {
    return reinterpret_cast<ShimFile*>(file)->real;
}

int refused() {
    errno = FailingVfs::failedErrno();
    return FailingVfs::current() == FailingVfs::Failure::DiskFull ? SQLITE_FULL : SQLITE_IOERR_WRITE;
}

int shimClose(sqlite3_file* f) {
    // A null method table means the real file was never opened, so there is nothing to close.
    return inner(f)->pMethods ? inner(f)->pMethods->xClose(inner(f)) : SQLITE_OK;
}
int shimRead(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    return inner(f)->pMethods->xRead(inner(f), out, amount, offset);
}
int shimWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    if (FailingVfs::current() != FailingVfs::Failure::None) {
        return refused();
    }
    return inner(f)->pMethods->xWrite(inner(f), data, amount, offset);
}
int shimTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (FailingVfs::current() != FailingVfs::Failure::None) {
        errno = FailingVfs::failedErrno();
        // The code is the same for both failures; errno tells which one was chosen.
        return SQLITE_IOERR_TRUNCATE;
    }
    return inner(f)->pMethods->xTruncate(inner(f), size);
}
int shimSync(sqlite3_file* f, int flags) {
    return inner(f)->pMethods->xSync(inner(f), flags);
}
int shimFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return inner(f)->pMethods->xFileSize(inner(f), size);
}
int shimLock(sqlite3_file* f, int level) {
    return inner(f)->pMethods->xLock(inner(f), level);
}
int shimUnlock(sqlite3_file* f, int level) {
    return inner(f)->pMethods->xUnlock(inner(f), level);
}
int shimCheckReservedLock(sqlite3_file* f, int* out) {
    return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
}
int shimFileControl(sqlite3_file* f, int op, void* arg) {
    return inner(f)->pMethods->xFileControl(inner(f), op, arg);
}
int shimSectorSize(sqlite3_file* f) {
    return inner(f)->pMethods->xSectorSize(inner(f));
}
int shimDeviceCharacteristics(sqlite3_file* f) {
    return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
}
int shimShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    // Without extend the call only maps what already exists, so it still passes while a failure is
    // chosen.
    if (extend && FailingVfs::current() != FailingVfs::Failure::None) {
        errno = FailingVfs::failedErrno();
        return SQLITE_IOERR_SHMSIZE;
    }
    return inner(f)->pMethods->xShmMap(inner(f), region, size, extend, out);
}
int shimShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return inner(f)->pMethods->xShmLock(inner(f), offset, n, flags);
}
void shimShmBarrier(sqlite3_file* f) {
    inner(f)->pMethods->xShmBarrier(inner(f));
}
int shimShmUnmap(sqlite3_file* f, int deleteFlag) {
    return inner(f)->pMethods->xShmUnmap(inner(f), deleteFlag);
}
int shimFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return inner(f)->pMethods->xFetch(inner(f), offset, amount, out);
}
int shimUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return inner(f)->pMethods->xUnfetch(inner(f), offset, page);
}

// Version 3 tells SQLite that the shared-memory and fetch functions are present. The entries are
// positional and must keep the order of sqlite3_io_methods.
const sqlite3_io_methods kMethods = {
    3,
    shimClose,
    shimRead,
    shimWrite,
    shimTruncate,
    shimSync,
    shimFileSize,
    shimLock,
    shimUnlock,
    shimCheckReservedLock,
    shimFileControl,
    shimSectorSize,
    shimDeviceCharacteristics,
    shimShmMap,
    shimShmLock,
    shimShmBarrier,
    shimShmUnmap,
    shimFetch,
    shimUnfetch,
};

int shimOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags);

int shimGetLastError(sqlite3_vfs*, int, char*) {
    return FailingVfs::current() != FailingVfs::Failure::None ? FailingVfs::failedErrno() : errno;
}

}  // namespace

FailingVfs::FailingVfs() {
    // Looked up before the shim is registered; afterwards this call would return the shim itself.
    real = sqlite3_vfs_find(nullptr);
    if (real == nullptr) {
        throw std::runtime_error("no SQLite VFS to wrap");
    }
    // The copy keeps the system's functions for everything not replaced below, such as deleting
    // files.
    shim = *real;
    shim.zName = "dc-failing";
    // SQLite allocates this many bytes per file: the wrapper plus the real VFS's own handle behind
    // it.
    shim.szOsFile = static_cast<int>(sizeof(ShimFile)) + real->szOsFile;
    shim.xOpen = shimOpen;
    shim.xGetLastError = shimGetLastError;
    shim.pNext = nullptr;
    failure_ = Failure::None;
    sqlite3_vfs_register(&shim, 1);
}

FailingVfs::~FailingVfs() {
    // Files still open through the shim keep its method table, so the failure is cleared for them
    // too.
    failure_ = Failure::None;
    sqlite3_vfs_unregister(&shim);
    sqlite3_vfs_register(real, 1);
}

namespace {

int shimOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* shimFile = reinterpret_cast<ShimFile*>(file);
    shimFile->real = reinterpret_cast<sqlite3_file*>(shimFile + 1);
    // Zeroed so that pMethods reads as null, not as leftover bytes, until the real open sets it.
    std::memset(shimFile->real, 0, static_cast<size_t>(real->szOsFile));
    const int rc = real->xOpen(real, name, shimFile->real, flags, outFlags);
    // SQLite calls xClose after a failed open if pMethods is set, so it is left null then.
    shimFile->base.pMethods = rc == SQLITE_OK ? &kMethods : nullptr;
    return rc;
}

}  // namespace

}  // namespace dc::test
