/*
 * Registers an SQLite file system layer that hands its work to the default one but can make
 * writes, syncs and shared memory mappings fail on demand. The file methods read the fault
 * variables on every call, so a test can start or end a fault while a store is open. A failing
 * call leaves its errno for xGetLastError, from which SQLite learns the system's reason. install()
 * must run before a database is opened under kName, and running it again only resets the faults
 * and the count.
 */
#include "faulty_vfs.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

namespace engine::testing {

// Zero means no fault; another value is the errno to report. They are atomic because a store may
// sync from a background thread while the test changes them.
std::atomic<int> FaultyVfs::writeErrno{0};
std::atomic<int> FaultyVfs::syncErrno{0};
std::atomic<int> FaultyVfs::shmErrno{0};
std::atomic<int> FaultyVfs::syncs{0};

namespace {

sqlite3_vfs* base = nullptr;
// Kept per thread, as errno itself is, so a failure on one thread does not change the reason
// reported on another.
thread_local int lastErrno = 0;

// Our file wraps the base layer's, which follows it in the same allocation.
struct File {
    // Must stay the first member: SQLite holds a pointer to it, and of() casts that pointer back
    // to the whole File.
    sqlite3_file self;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
File* of(sqlite3_file* f) {
    return reinterpret_cast<File*>(f);
}

int fail(int error, int code) {
    lastErrno = error;
    return code;
}

int xClose(sqlite3_file* f) {
    return of(f)->real()->pMethods->xClose(of(f)->real());
}
int xRead(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
    return of(f)->real()->pMethods->xRead(of(f)->real(), out, n, at);
}
int xWrite(sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
    // SQLite expects its own code for a full disk: ENOSPC becomes SQLITE_FULL, while EIO, for
    // example, becomes SQLITE_IOERR_WRITE. The base layer is not called, so the file stays
    // unchanged.
    if (int e = FaultyVfs::writeErrno.load()) return fail(e, e == ENOSPC ? SQLITE_FULL : SQLITE_IOERR_WRITE);
    return of(f)->real()->pMethods->xWrite(of(f)->real(), data, n, at);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return of(f)->real()->pMethods->xTruncate(of(f)->real(), size);
}
int xSync(sqlite3_file* f, int flags) {
    // Counted before the fault check, so refused syncs are included.
    ++FaultyVfs::syncs;
    if (int e = FaultyVfs::syncErrno.load()) return fail(e, SQLITE_IOERR_FSYNC);
    return of(f)->real()->pMethods->xSync(of(f)->real(), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return of(f)->real()->pMethods->xFileSize(of(f)->real(), size);
}
int xLock(sqlite3_file* f, int level) {
    return of(f)->real()->pMethods->xLock(of(f)->real(), level);
}
int xUnlock(sqlite3_file* f, int level) {
    return of(f)->real()->pMethods->xUnlock(of(f)->real(), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return of(f)->real()->pMethods->xCheckReservedLock(of(f)->real(), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return of(f)->real()->pMethods->xFileControl(of(f)->real(), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return of(f)->real()->pMethods->xSectorSize(of(f)->real());
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return of(f)->real()->pMethods->xDeviceCharacteristics(of(f)->real());
}
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    // Write-ahead logging keeps its shared index in this mapping, so the fault strikes when a
    // connection first needs the index.
    if (int e = FaultyVfs::shmErrno.load()) return fail(e, SQLITE_IOERR_SHMSIZE);
    return of(f)->real()->pMethods->xShmMap(of(f)->real(), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return of(f)->real()->pMethods->xShmLock(of(f)->real(), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    of(f)->real()->pMethods->xShmBarrier(of(f)->real());
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    return of(f)->real()->pMethods->xShmUnmap(of(f)->real(), deleteFlag);
}

// Version 2 covers the shared memory methods that write-ahead logging needs. The two null entries
// belong to version 3, so SQLite does not call them.
const sqlite3_io_methods methods = {2,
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
                                    nullptr,
                                    nullptr};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = of(f);
    // SQLite closes a file whose method table is set even if its open failed. The table is
    // therefore cleared first and set according to the base file's own table, not to rc.
    file->self.pMethods = nullptr;
    int rc = base->xOpen(base, name, file->real(), flags, outFlags);
    if (file->real()->pMethods) file->self.pMethods = &methods;
    return rc;
}
int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return base->xDelete(base, name, syncDir);
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return base->xAccess(base, name, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return base->xFullPathname(base, name, n, out);
}
int xRandomness(sqlite3_vfs*, int n, char* out) {
    return base->xRandomness(base, n, out);
}
int xSleep(sqlite3_vfs*, int micros) {
    return base->xSleep(base, micros);
}
int xCurrentTime(sqlite3_vfs*, double* out) {
    return base->xCurrentTime(base, out);
}
int xGetLastError(sqlite3_vfs*, int, char*) {
    return lastErrno ? lastErrno : errno;
}

// Has static lifetime because SQLite keeps the pointer after registration.
sqlite3_vfs vfs{};

}  // namespace

void FaultyVfs::install() {
    writeErrno = 0;
    syncErrno = 0;
    shmErrno = 0;
    syncs = 0;
    lastErrno = 0;
    // A set base means the layer is already registered, so later calls stop after the reset.
    if (base) return;
    base = sqlite3_vfs_find(nullptr);
    vfs.iVersion = 1;
    // One allocation holds both files: if File takes 8 bytes and the base needs 120, SQLite
    // reserves 128 and real() starts at byte 8.
    vfs.szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile;
    vfs.mxPathname = base->mxPathname;
    vfs.zName = kName;
    vfs.xOpen = xOpen;
    vfs.xDelete = xDelete;
    vfs.xAccess = xAccess;
    vfs.xFullPathname = xFullPathname;
    vfs.xDlOpen = nullptr;
    vfs.xRandomness = xRandomness;
    vfs.xSleep = xSleep;
    vfs.xCurrentTime = xCurrentTime;
    vfs.xGetLastError = xGetLastError;
    // The 0 keeps the default layer in place, so only databases opened with this name see the
    // faults.
    sqlite3_vfs_register(&vfs, 0);
}

}  // namespace engine::testing
