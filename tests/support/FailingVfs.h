// Failure injection for SQLite at the file system: while installed, it is the default VFS of every
// connection opened afterwards and passes every call to the system's own, except that writes (and
// growing a file or the write-ahead index) fail as the chosen failure makes them, with its errno, as a
// full or read-only disk does. Connections opened before keep their VFS.
#pragma once

#include <cerrno>

namespace dc::test {

class FailingVfs {
public:
    enum class Failure { None, DiskFull, ReadOnlyDisk };

    FailingVfs();   // installs it as the default; writes pass until fail() is called
    ~FailingVfs();  // the system's VFS is the default again
    FailingVfs(const FailingVfs&) = delete;
    FailingVfs& operator=(const FailingVfs&) = delete;

    void fail(Failure failure) { failure_ = failure; }
    static Failure current() { return failure_; }
    // The errno a failed write leaves: ENOSPC, EROFS, or 0.
    static int failedErrno() {
        return failure_ == Failure::DiskFull ? ENOSPC : failure_ == Failure::ReadOnlyDisk ? EROFS : 0;
    }

private:
    static inline Failure failure_ = Failure::None;
};

}  // namespace dc::test
