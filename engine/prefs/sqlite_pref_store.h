// SqlitePrefStore: preferences kept in an SQLite file, one transaction per flush.
//
// The file runs in write-ahead-log mode, so a process killed at any moment leaves the last
// committed flush intact and loses at most the flush in progress. A file that cannot be read as a
// preference store (not a database, damaged pages, an unknown table layout) is never fatal: it is
// kept aside under a new name ("prefs.db.corrupt-YYYYMMDD-HHMMSS"), one warning says so, and the
// store starts empty. A file that reads as ours but cannot be written in our layout (a table of a
// foreign shape) is kept aside the same way, after its values have been read into the fresh file.
// A store that can be read but not written (a read-only folder or file) is used read-only: the run
// keeps its changes in memory, and notice() says once that progress cannot be saved. Only regular
// files are opened. Keys only ever reach SQL as bound parameters.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/prefs/pref_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefStore : public PrefStore {
  public:
    struct Options {
        bool createIfMissing = true;
        // On an unreadable file: keep it aside and start fresh (the game), or fail and leave the
        // file untouched (the prefs tool, which only inspects).
        bool setAsideBadFile = true;
        // Also sync every commit to the device, so that a power cut cannot lose the last flushes.
        // Off, a committed flush survives the process dying at any moment but not the machine.
        bool syncEveryCommit = false;
        // When the file can be read but not written, use it read-only instead of failing.
        bool allowReadOnly = false;
    };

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
    static std::unique_ptr<PrefStore> openForGame(const std::filesystem::path& path);

    // Flushes what is pending and closes the file.
    ~SqlitePrefStore() override;

    const std::filesystem::path& path() const { return path_; }
    // Where an unreadable file found by this store was moved to (empty when none was).
    const std::filesystem::path& setAsidePath() const { return setAsidePath_; }
    std::string describe() const override {
        return readOnly_ ? path_.string() + " (read-only)" : path_.string();
    }
    std::string notice() const override { return notice_; }
    bool readOnly() const { return readOnly_; }
    // Folds the log into the main file, syncing both.
    void makeDurable() override;

  protected:
    bool persist(std::span<const PrefChange> changes) override;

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
    bool writeBatch(std::span<const PrefChange> changes, int& rc);

    std::filesystem::path path_;
    Options options_;
    std::filesystem::path setAsidePath_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    bool failing_ = false;  // the last flush failed (logged once until one succeeds again)
    bool readOnly_ = false;
    std::string notice_;
};

// The game's store file: dataFolder() / "prefs.db".
std::filesystem::path defaultPrefStorePath();

}  // namespace engine
