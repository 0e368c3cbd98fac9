// SqlitePrefStore: preferences kept in an SQLite file, one transaction per flush.
//
// The file runs in write-ahead-log mode, so a process killed at any moment leaves the last
// committed flush intact and loses at most the flush in progress. Against a power cut, commits are
// forced to the disk by a thread of their own at most kSyncInterval after they were made, and a
// commit that carries a key of Options::syncAtOnce (a won level, a purchase) is synced before the
// flush returns. A save that fails (full disk, I/O error, file size limit) keeps the values in
// memory, is retried every second and raises notice(); a failed sync rewrites every value. A file that cannot
// be read as a preference store (not a database, damaged pages, an unknown table layout) is never fatal: it
// is kept aside under a new name ("prefs.db.corrupt-YYYYMMDD-HHMMSS"), one warning says so, and the store
// starts empty. A file that reads as ours but cannot be written in our layout (a table of a foreign shape) is
// kept aside the same way, after its values have been read into the fresh file. A store that can be read but
// not written (a read-only folder or file) is used read-only: the run keeps its changes in memory, and
// notice() says once that progress cannot be saved. Only regular files are opened. Keys only ever reach SQL
// as bound parameters.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/prefs/pref_store.h"

struct sqlite3;
struct sqlite3_file;
struct sqlite3_stmt;

namespace engine {

class LogSyncer;

class SqlitePrefStore : public PrefStore {
  public:
    struct Options {
        bool createIfMissing = true;
        // On an unreadable file: keep it aside and start fresh (the game), or fail and leave the
        // file untouched (the prefs tool, which only inspects).
        bool setAsideBadFile = true;
        // Sync every commit to the device before the flush returns. Off, the log is synced in the
        // background at most kSyncInterval after each commit (and at once for syncAtOnce keys).
        bool syncEveryCommit = false;
        // When the file can be read but not written, use it read-only instead of failing.
        bool allowReadOnly = false;
        // Keys whose commit is synced before the flush returns: progress a screen has just shown.
        std::function<bool(std::string_view)> syncAtOnce;
        // The SQLite file system layer to use, by name (nullptr: the default); tests inject faults.
        const char* vfs = nullptr;
    };

    // The longest a commit waits in the background before it is forced to the disk.
    static constexpr std::chrono::milliseconds kSyncInterval{500};
    // A failing save is tried again after this long.
    static constexpr std::chrono::milliseconds kRetryInterval{1000};

    // The store in `path` (its folder is created), or nullptr with `error` filled when the file
    // cannot be opened or created at all (unwritable folder, locked by another process, ...).
    static std::unique_ptr<SqlitePrefStore> open(const std::filesystem::path& path, const Options& options,
                                                 std::string* error = nullptr);
    static std::unique_ptr<SqlitePrefStore> open(const std::filesystem::path& path,
                                                 std::string* error = nullptr) {
        return open(path, Options{}, error);
    }
    // What the game installs: the store in `path` (read-only when it cannot be written), or, when no
    // file can be used at all, an in-memory store (with a warning), so that the game always runs.
    // When `syncAtOnce` is given, commits of those keys are synced before the flush returns.
    static std::unique_ptr<PrefStore> openForGame(const std::filesystem::path& path,
                                                  std::function<bool(std::string_view)> syncAtOnce = {});

    // Flushes what is pending and closes the file.
    ~SqlitePrefStore() override;

    const std::filesystem::path& path() const { return path_; }
    // Where an unreadable file found by this store was moved to (empty when none was).
    const std::filesystem::path& setAsidePath() const { return setAsidePath_; }
    std::string describe() const override {
        return readOnly_ ? path_.string() + " (read-only)" : path_.string();
    }
    std::string notice() const override { return notice_; }
    uint64_t noticeSerial() const override { return noticeSerial_; }
    bool readOnly() const { return readOnly_; }
    // Folds the log into the main file, syncing both.
    void makeDurable() override;

    // Commits made and syncs to the device (at-once commits, background syncs, checkpoints).
    uint64_t commits() const { return commits_; }
    uint64_t syncs() const;
    // Blocks until the background syncs have covered every commit so far (tests and tools).
    void waitUntilSynced();

  protected:
    bool persist(std::span<const PrefChange> changes) override;
    void beforeFlush() override;

  private:
    struct OpenFailure {
        bool badFile = false;  // the file is not a usable store (as opposed to not reachable)
        std::string reason;
        bool valuesRead = false;  // every value was read before the failure: carry them over
    };

    SqlitePrefStore(std::filesystem::path path, Options options);
    std::optional<OpenFailure> openFile(bool create);
    // Opens the file for reading only and reads its values; used when it cannot be written.
    std::optional<OpenFailure> openReadOnly();
    std::optional<OpenFailure> checkAndLoad();
    std::optional<OpenFailure> useWriteAheadLog();
    std::optional<OpenFailure> prepareStatements();
    // Keeps the current file aside and opens a fresh one; false when that fails too.
    bool replaceBadFile(const std::string& reason, bool whileRunning, bool keepValues, std::string* error);
    void closeFile();
    void rollbackIfOpen();
    // One transaction; on false `reason` says why.
    bool writeBatch(std::span<const PrefChange> changes, int& rc, std::string& reason);
    // Opens a second handle on the log for the background syncs and starts them.
    void startSyncer();
    void stopSyncer();
    // A save or a sync failed: log it with its reason, raise the notice when it is a new failure.
    void saveFailed(const std::string& reason);
    void saveWorks();

    std::filesystem::path path_;
    Options options_;
    std::filesystem::path setAsidePath_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    bool failing_ = false;      // the last save failed (logged once until one succeeds again)
    bool syncFailing_ = false;  // a sync failed: what was saved since may not be on the disk
    uint64_t syncFailuresSeen_ = 0;
    std::chrono::steady_clock::time_point retryAt_{};
    bool readOnly_ = false;
    std::string notice_;
    uint64_t noticeSerial_ = 0;
    uint64_t commits_ = 0;
    uint64_t directSyncs_ = 0;
    std::chrono::steady_clock::time_point openedAt_ = std::chrono::steady_clock::now();
    std::string logPath_;  // kept alive for the handle below, which refers to it
    sqlite3_file* logFile_ = nullptr;
    std::unique_ptr<LogSyncer> syncer_;
};

// The game's store file: dataFolder() / "prefs.db".
std::filesystem::path defaultPrefStorePath();

}  // namespace engine
