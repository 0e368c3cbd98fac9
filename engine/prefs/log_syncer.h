// LogSyncer: forces a store's log to the disk from a thread of its own, so that every commit is
// safe against a power cut within a bounded delay while the frame that made it never waits for
// the disk.
//
// committed() after each commit asks for a sync; the thread runs `sync` at most once per
// `interval`, so a commit reaches the disk at most `interval` plus one sync's time after it was
// made. Failed syncs are counted for the owner, who polls them on its own thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

class LogSyncer {
  public:
    // `sync` returns true when the data reached the disk; it is called on the syncer's thread.
    LogSyncer(std::function<bool()> sync, std::chrono::milliseconds interval);
    // Syncs what is still owed, then stops the thread.
    ~LogSyncer();
    LogSyncer(const LogSyncer&) = delete;
    LogSyncer& operator=(const LogSyncer&) = delete;

    // A commit was made: it is synced within the interval.
    void committed();
    // Commits made before this call are now synced too, without waiting for the thread.
    void coveredBySync();
    // Syncs at once on the caller's thread (after a sync in flight); false when it failed, which
    // counts among failures() like a failure of the thread's.
    bool syncNow();
    // Syncs that failed so far; the owner compares it with the count it saw last.
    uint64_t failures() const;
    // The last sync worked and every commit so far is covered.
    bool healthy() const;
    // Blocks until every commit so far has been synced (or tried); for tests and tools.
    void waitUntilSynced();
    // Syncs run so far (by the thread).
    uint64_t syncs() const;

  private:
    void run();

    std::function<bool()> sync_;
    const std::chrono::milliseconds interval_;
    mutable std::mutex mutex_;
    std::mutex syncing_;  // held while `sync_` runs, on either thread
    std::condition_variable wake_;
    std::condition_variable done_;
    uint64_t committed_ = 0;  // commits asked for
    uint64_t synced_ = 0;     // commits covered by a finished sync
    uint64_t syncs_ = 0;
    uint64_t failures_ = 0;
    bool lastFailed_ = false;
    bool stop_ = false;
    std::chrono::steady_clock::time_point lastStart_{};
    std::thread thread_;
};

}  // namespace engine
