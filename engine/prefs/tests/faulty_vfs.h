// FaultyVfs: SQLite's own file system layer with faults switched on by a test: writes that fail
// as on a full disk or past the file size limit, syncs that fail as on a dying disk, shared memory
// that cannot grow. Registered under kName; a store opened with Options::vfs = kName uses it.
#pragma once

#include <atomic>

namespace engine::testing {

struct FaultyVfs {
    static constexpr const char* kName = "snapmire-faulty";
    // Registers the layer once; resets every switch.
    static void install();
    // errno of every write from now on (ENOSPC, EFBIG, EIO), 0 for none.
    static std::atomic<int> writeErrno;
    // errno of every sync (EIO), 0 for none.
    static std::atomic<int> syncErrno;
    // errno when the shared-memory index is made or grown (ENOSPC), 0 for none.
    static std::atomic<int> shmErrno;
    // Syncs that reached the disk (or were refused).
    static std::atomic<int> syncs;
};

}  // namespace engine::testing
