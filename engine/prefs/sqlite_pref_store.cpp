#include "engine/prefs/sqlite_pref_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>

#include "engine/core/log.h"
#include "engine/prefs/data_folder.h"
#include "engine/prefs/log_syncer.h"
#include "engine/prefs/memory_pref_store.h"

namespace engine {

namespace {

// Must equal the user_version set at the end of kCreateSchema; checkAndLoad refuses a file with
// any other number.
constexpr int kSchemaVersion = 1;

// kind 0 = integer, 1 = float; the checks keep a damaged writer from storing a value the game
// could not read back.
constexpr const char* kCreateSchema =
    "CREATE TABLE prefs("
    " key TEXT PRIMARY KEY NOT NULL CHECK(typeof(key) = 'text' AND length(key) > 0),"
    " kind INTEGER NOT NULL CHECK(kind IN (0, 1)),"
    " value NOT NULL CHECK((kind = 0 AND typeof(value) = 'integer') OR (kind = 1 AND typeof(value) = 'real'))"
    ") WITHOUT ROWID;"
    "PRAGMA user_version = 1;";

// ON CONFLICT(key) can only be prepared when key is unique in the table. openFile relies on that:
// preparing this statement fails for a prefs table that has the right columns but no key.
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

// Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267
// & 0xff gives 11, SQLITE_CORRUPT. A busy database or a full disk does not count as corruption, so
// neither causes the file to be replaced.
bool isCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// SQLite's reports (an integrity check above all) can run to many lines of page numbers; a log
// line keeps the first of them, cut to a readable length.
std::string oneLine(std::string text) {
    constexpr size_t kMaxLength = 160;
    std::string out;
    for (char c : text) {
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
        // Runs of blanks shrink to one and leading ones vanish: "a", two newlines and "b" become
        // "a b".
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    if (out.size() > kMaxLength) out = out.substr(0, kMaxLength) + "...";
    return out;
}

// The system's error number behind SQLite's last failure: the connection's, else that of the
// main file or the log (a failed write of the log leaves it only there).
int lastSystemError(sqlite3* db) {
    if (!db) return 0;
    int error = sqlite3_system_errno(db);
    if (error == 0) sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &error);
    sqlite3_file* log = nullptr;
    if (error == 0 && sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK &&
        log && log->pMethods)
        log->pMethods->xFileControl(log, SQLITE_FCNTL_LAST_ERRNO, &error);
    return error;
}

// SQLite's text plus, for a failure of the file system, what the system said: "disk I/O error"
// alone does not tell a full disk from a broken one.
std::string describeError(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (text.empty()) text = sqlite3_errstr(rc);
    const int primary = rc & 0xff;
    const bool fileSystem = primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL;
    const int systemError = fileSystem ? lastSystemError(db) : 0;
    if (systemError != 0 &&
        (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL)) {
        if (systemError == ENOSPC) text = sqlite3_errstr(SQLITE_FULL);
        if (systemError == EFBIG) text = "the file size limit is reached";
        text += std::string(" (") + std::strerror(systemError) + ")";
    } else if (rc == SQLITE_IOERR_FSYNC) {
        text += " (the disk could not sync)";
    }
    return oneLine(text);
}

// Makes a new file's name in its folder survive a power cut.
void syncFolderOf(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// Runs a statement that returns at most one text row of interest; rc is the final result code.
std::optional<std::string> firstText(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return std::nullopt;
    std::optional<std::string> text;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(stmt, 0);
        text = t ? reinterpret_cast<const char*>(t) : "";
        // The remaining rows are stepped through so that rc ends as the true outcome: SQLITE_DONE,
        // or an error that shows up only after the first row.
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
    }
    sqlite3_finalize(stmt);
    // Callers can then test for SQLITE_OK alone. A query without rows gives nullopt with rc OK,
    // while a NULL column gives an empty string.
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    return text;
}

std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Moves `file` to "<file>.corrupt-<stamp>" (or "...-2", "-3" when that exists), never replacing an
// earlier one; the log and rollback companions move along so the copy stays openable.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, std::string& error) {
    namespace fs = std::filesystem;
    const std::string base = file.string() + ".corrupt-" + timeStamp();
    fs::path target;
    // The stamp counts whole seconds, so a second file kept within the same second takes "-2";
    // after "-999" the search gives up.
    for (int n = 1; n < 1000; ++n) {
        fs::path candidate = n == 1 ? base : base + "-" + std::to_string(n);
        // A hard link fails when the name is taken, so the move cannot replace an earlier copy.
        if (::link(file.c_str(), candidate.c_str()) == 0) {
            ::unlink(file.c_str());
            target = candidate;
            break;
        }
        if (errno == EEXIST) continue;
        if (errno == ENOENT) {
            error = "it disappeared while being kept aside";
            return std::nullopt;
        }
        // Filesystems without hard links: check, then rename.
        std::error_code ec;
        if (fs::exists(candidate, ec)) continue;
        fs::rename(file, candidate, ec);
        if (ec) {
            error = "it could not be renamed: " + ec.message();
            return std::nullopt;
        }
        target = candidate;
        break;
    }
    if (target.empty()) {
        error = "no free name to keep it aside under";
        return std::nullopt;
    }
    std::error_code ec;
    // SQLite finds a log by the database's name plus a suffix, so the companions take the new name
    // with the same suffix. Left behind, an old log would sit beside the fresh file that is made
    // at this path.
    for (const char* suffix : {"-wal", "-journal"}) {
        fs::path companion = file.string() + suffix;
        if (fs::exists(companion, ec)) fs::rename(companion, target.string() + suffix, ec);
    }
    // The shared-memory file is only an index over the log, which SQLite can rebuild, so it is
    // dropped and not moved.
    fs::remove(file.string() + "-shm", ec);
    return target;
}

}  // namespace

std::filesystem::path defaultPrefStorePath() {
    return dataFolder() / "prefs.db";
}

SqlitePrefStore::SqlitePrefStore(std::filesystem::path path, Options options)
    : path_(std::move(path)), options_(options) {}

SqlitePrefStore::~SqlitePrefStore() {
    retryAt_ = {};  // the last flush is tried whatever the retry delay says
    if (hasPendingChanges() && !flush())
        Log::warning("preferences: the last changes could not be saved to ", path_.string(),
                     "; the values saved before them are kept");
    if (db_ && !readOnly_) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - openedAt_).count();
        Log::info("preferences: ", commits_, " commits and ", syncs(), " syncs to the disk in ",
                  static_cast<int>(seconds), " s");
    }
    closeFile();
}

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::open(const std::filesystem::path& path,
                                                       const Options& options, std::string* error) {
    std::string local;
    std::string& err = error ? *error : local;
    err.clear();
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    const bool exists = std::filesystem::exists(status);
    if (!exists && !options.createIfMissing) {
        err = "there is no preference store at " + path.string();
        return nullptr;
    }
    // A device, pipe or folder is never a store, and SQLite must not lay its log files beside it.
    if (exists && !std::filesystem::is_regular_file(status)) {
        err = "the preference store " + path.string() + " is not a regular file";
        return nullptr;
    }
    if (!exists && path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);

    std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore(path, options));
    std::optional<OpenFailure> failure = store->openFile(options.createIfMissing);
    if (!failure) return store;
    store->closeFile();
    if (!failure->badFile && exists && options.allowReadOnly) {
        // Readable but not writable (a read-only folder or file, a store held by another run).
        store->discardAll();
        if (!store->openReadOnly()) {
            store->readOnly_ = true;
            store->notice_ =
                "Progress cannot be saved: " + path.string() + " cannot be written (" + failure->reason + ")";
            store->noticeSerial_ = 1;
            Log::warning("preferences: ", store->notice_, "; this run uses its values read-only");
            return store;
        }
        store->closeFile();
    }
    if (!failure->badFile || !options.setAsideBadFile) {
        err = "the preference store " + path.string() + " could not be opened: " + failure->reason;
        return nullptr;
    }
    if (!store->replaceBadFile(failure->reason, false, failure->valuesRead, &err)) return nullptr;
    return store;
}

std::unique_ptr<PrefStore> SqlitePrefStore::openForGame(const std::filesystem::path& path,
                                                        std::function<bool(std::string_view)> syncAtOnce) {
    std::string error;
    Options options;
    options.allowReadOnly = true;
    options.syncAtOnce = std::move(syncAtOnce);
    if (auto store = open(path, options, &error)) return store;
    Log::warning("preferences: ", error, "; this run keeps its preferences in memory only");
    return std::make_unique<MemoryPrefStore>("Progress cannot be saved: " + error +
                                             "; this run keeps it in memory only");
}

// Moves the bad file away, opens a fresh one and settles what becomes of the values; the caller
// must have closed the old file. At open, keepValues says that every row was read: such values are
// written to the fresh file here, others are dropped. While running, the values in memory are the
// current ones and stay. persist then requests the rewrite itself, since a flush from here would
// nest inside the one under way.
bool SqlitePrefStore::replaceBadFile(const std::string& reason, bool whileRunning, bool keepValues,
                                     std::string* error) {
    std::string moveError;
    std::optional<std::filesystem::path> aside = moveAside(path_, moveError);
    if (!aside) {
        if (error)
            *error = "the preference store " + path_.string() + " is unreadable (" + reason +
                     ") and could not be kept aside: " + moveError;
        return false;
    }
    setAsidePath_ = *aside;
    // Values half read from a damaged file are not trusted; those of a whole file of a foreign
    // shape are, and go into the fresh one.
    if (!whileRunning && !keepValues) discardAll();
    Log::warning("preferences: ", path_.string(), " could not be ", keepValues ? "used" : "read", " (",
                 reason, "); it was kept as ", aside->string(),
                 whileRunning ? " and the values in use are saved to a fresh file"
                 : keepValues ? " and its values are saved to a fresh file"
                              : " and the game starts with fresh preferences");
    if (std::optional<OpenFailure> again = openFile(true)) {
        closeFile();
        if (error)
            *error = "a fresh preference store " + path_.string() + " could not be made: " + again->reason;
        return false;
    }
    // Values that came through loadEntry are not queued, so without the rewrite request this flush
    // would find nothing to write.
    if (keepValues && !whileRunning) {
        requestFullRewrite();
        if (!flush()) Log::warning("preferences: the values of ", aside->string(), " could not be saved yet");
    }
    return true;
}

std::optional<SqlitePrefStore::OpenFailure> SqlitePrefStore::openFile(bool create) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, options_.vfs);
    if (rc != SQLITE_OK) return OpenFailure{isCorruption(rc), describeError(db_, rc)};
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 250);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // SQLite opens a write-protected file read-only without saying so; every save would then fail.
    if (sqlite3_db_readonly(db_, "main") == 1) return OpenFailure{false, "the file is read-only"};
    if (auto failure = checkAndLoad()) return failure;
    if (auto failure = prepareStatements()) {
        // Every value is read, but this layout takes no writes (a prefs table without its key, ...).
        failure->badFile = true;
        failure->valuesRead = true;
        failure->reason = "it cannot be written as a preference store: " + failure->reason;
        return failure;
    }
    startSyncer();
    return std::nullopt;
}

std::optional<SqlitePrefStore::OpenFailure> SqlitePrefStore::openReadOnly() {
    readOnly_ = true;  // checkAndLoad leaves the journal mode alone
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, options_.vfs);
    if (rc == SQLITE_OK) {
        // A log-mode file needs its shared-memory file, which a read-only folder cannot get. With
        // no log left beside it (the last run closed cleanly), the file alone is the whole store
        // and can be read as unchanging.
        int probe = SQLITE_OK;
        firstText(db_, "PRAGMA user_version", probe);
        std::error_code ec;
        const bool logLeft = std::filesystem::exists(path_.string() + "-wal", ec) &&
                             std::filesystem::file_size(path_.string() + "-wal", ec) > 0;
        if (probe != SQLITE_OK && !logLeft) {
            sqlite3_close(db_);
            db_ = nullptr;
            std::string uri = "file:";
            for (unsigned char c : path_.string()) {
                if (c == '?' || c == '#' || c == '%' || c < 0x20 || c >= 0x7f) {
                    char hex[4];
                    std::snprintf(hex, sizeof hex, "%%%02X", c);
                    uri += hex;
                } else {
                    uri += static_cast<char>(c);
                }
            }
            uri += "?immutable=1";
            rc = sqlite3_open_v2(uri.c_str(), &db_,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, options_.vfs);
        }
    }
    std::optional<OpenFailure> failure;
    if (rc != SQLITE_OK) {
        failure = OpenFailure{isCorruption(rc), describeError(db_, rc)};
    } else {
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, 250);
        failure = checkAndLoad();
    }
    if (failure) {
        readOnly_ = false;
        discardAll();
    }
    return failure;
}

std::optional<SqlitePrefStore::OpenFailure> SqlitePrefStore::useWriteAheadLog() {
    int rc = SQLITE_OK;
    std::optional<std::string> mode = firstText(db_, "PRAGMA journal_mode = WAL", rc);
    if (rc != SQLITE_OK) return OpenFailure{isCorruption(rc), describeError(db_, rc)};
    if (mode != "wal") return OpenFailure{false, "write-ahead logging is not available here"};
    // In write-ahead mode NORMAL syncs at checkpoints and not at each commit: a commit survives
    // the death of the process, but the latest ones can be lost in a power cut until makeDurable
    // has run. FULL syncs the log at every commit.
    const char* sync = options_.syncEveryCommit ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL";
    rc = sqlite3_exec(db_, sync, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return OpenFailure{isCorruption(rc), describeError(db_, rc)};
    return std::nullopt;
}

std::optional<SqlitePrefStore::OpenFailure> SqlitePrefStore::checkAndLoad() {
    int rc = SQLITE_OK;
    std::optional<std::string> check = firstText(db_, "PRAGMA quick_check", rc);
    if (rc != SQLITE_OK) return OpenFailure{isCorruption(rc), describeError(db_, rc)};
    if (!check || *check != "ok")
        return OpenFailure{true, "integrity check failed: " + oneLine(check.value_or("no result"))};

    std::optional<std::string> version = firstText(db_, "PRAGMA user_version", rc);
    if (rc != SQLITE_OK) return OpenFailure{isCorruption(rc), describeError(db_, rc)};
    std::optional<std::string> objects = firstText(db_, "SELECT count(*) FROM sqlite_schema", rc);
    if (rc != SQLITE_OK) return OpenFailure{isCorruption(rc), describeError(db_, rc)};

    if (version == "0" && objects == "0" && !readOnly_) {
        // A new file: lay out the table.
        if (auto failure = useWriteAheadLog()) return failure;
        char* message = nullptr;
        rc = sqlite3_exec(db_, (std::string("BEGIN;") + kCreateSchema + "COMMIT;").c_str(), nullptr, nullptr,
                          &message);
        std::string text = rc == SQLITE_OK || !message ? describeError(db_, rc) : message;
        if (rc != SQLITE_OK && lastSystemError(db_) != 0) text = describeError(db_, rc);
        sqlite3_free(message);
        if (rc != SQLITE_OK) {
            rollbackIfOpen();
            return OpenFailure{isCorruption(rc), "the table could not be created: " + text};
        }
        // A new file must reach the disk with its layout at once: a log synced later is thrown
        // away when the main file it belongs to is found empty after a power cut.
        rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (rc != SQLITE_OK && rc != SQLITE_BUSY)
            return OpenFailure{false, "the new file could not be synced: " + describeError(db_, rc)};
        syncFolderOf(path_);
        return std::nullopt;
    }
    if (version == "0") return OpenFailure{true, "it is some other database, not a preference store"};
    if (version != std::to_string(kSchemaVersion))
        return OpenFailure{true, "unknown layout version " + version.value_or("?")};

    // The table must have exactly the columns this code writes.
    sqlite3_stmt* info = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", -1, &info,
                            nullptr);
    if (rc != SQLITE_OK) return OpenFailure{isCorruption(rc), describeError(db_, rc)};
    std::string columns;
    while ((rc = sqlite3_step(info)) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(info, 0);
        columns += name ? reinterpret_cast<const char*>(name) : "";
        columns += ',';
    }
    sqlite3_finalize(info);
    if (rc != SQLITE_DONE) return OpenFailure{isCorruption(rc), describeError(db_, rc)};
    if (columns != "key,kind,value,")
        return OpenFailure{true, "the prefs table is missing or has an unknown layout"};

    sqlite3_stmt* rows = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &rows, nullptr);
    if (rc != SQLITE_OK) return OpenFailure{isCorruption(rc), describeError(db_, rc)};
    int skipped = 0;
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        const bool textKey = sqlite3_column_type(rows, 0) == SQLITE_TEXT;
        std::string key = textKey ? std::string(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)),
                                                static_cast<size_t>(sqlite3_column_bytes(rows, 0)))
                                  : std::string();
        const int kind = sqlite3_column_int(rows, 1);
        const int type = sqlite3_column_type(rows, 2);
        bool ok = validKey(key);
        if (ok && kind == 0 && type == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(rows, 2);
            ok = v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
            if (ok) loadEntry(std::move(key), PrefValue::ofInt(static_cast<int32_t>(v)));
        } else if (ok && kind == 1 && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            double v = sqlite3_column_double(rows, 2);
            ok = std::isinf(v) || std::fabs(v) <= std::numeric_limits<float>::max();
            if (ok) loadEntry(std::move(key), PrefValue::ofFloat(static_cast<float>(v)));
        } else {
            ok = false;
        }
        if (!ok) ++skipped;
    }
    sqlite3_finalize(rows);
    if (rc != SQLITE_DONE) return OpenFailure{isCorruption(rc), describeError(db_, rc)};
    // Anything beside our table (a trigger that deletes on update, a view, another table) would act
    // on the game's writes: such a file is kept aside and its values, all read, go to a fresh one.
    std::optional<std::string> extra = firstText(
        db_,
        "SELECT type || ' ' || quote(name) FROM sqlite_schema WHERE NOT (type = 'table' AND name = 'prefs')",
        rc);
    if (rc != SQLITE_OK) return OpenFailure{isCorruption(rc), describeError(db_, rc)};
    if (extra) return OpenFailure{true, "it holds more than the prefs table (" + *extra + ")", true};
    // Only now that the file is known to be ours may it be changed.
    if (!readOnly_)
        if (auto failure = useWriteAheadLog()) return failure;
    if (skipped > 0)
        Log::warning("preferences: ", skipped, " damaged entr", skipped == 1 ? "y" : "ies", " in ",
                     path_.string(), " could not be read and were left out");
    return std::nullopt;
}

std::optional<SqlitePrefStore::OpenFailure> SqlitePrefStore::prepareStatements() {
    struct Item {
        sqlite3_stmt** stmt;
        const char* sql;
    };
    for (Item item : {Item{&begin_, "BEGIN IMMEDIATE"}, Item{&commit_, "COMMIT"},
                      Item{&rollback_, "ROLLBACK"}, Item{&upsert_, kUpsert}}) {
        int rc = sqlite3_prepare_v3(db_, item.sql, -1, SQLITE_PREPARE_PERSISTENT, item.stmt, nullptr);
        if (rc != SQLITE_OK) return OpenFailure{isCorruption(rc), describeError(db_, rc)};
    }
    return std::nullopt;
}

void SqlitePrefStore::closeFile() {
    stopSyncer();
    for (sqlite3_stmt** stmt : {&begin_, &commit_, &rollback_, &upsert_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void SqlitePrefStore::rollbackIfOpen() {
    // Autocommit being off means that a transaction is open. SQLite rolls back by itself after
    // some failures, and another ROLLBACK would then be an error.
    if (!db_ || sqlite3_get_autocommit(db_)) return;
    if (rollback_) {
        sqlite3_reset(rollback_);
        sqlite3_step(rollback_);
        sqlite3_reset(rollback_);
    } else {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

bool SqlitePrefStore::writeBatch(std::span<const PrefChange> changes, int& rc, std::string& reason) {
    auto run = [&](sqlite3_stmt* stmt) {
        rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        return rc == SQLITE_DONE;
    };
    bool ok = run(begin_);
    for (size_t i = 0; ok && i < changes.size(); ++i) {
        const PrefChange& change = changes[i];
        sqlite3_bind_text(upsert_, 1, change.key.data(), static_cast<int>(change.key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, static_cast<int>(change.value.kind));
        if (change.value.kind == PrefKind::Int)
            sqlite3_bind_int(upsert_, 3, change.value.intValue);
        else
            sqlite3_bind_double(upsert_, 3, change.value.floatValue);
        ok = run(upsert_);
        sqlite3_clear_bindings(upsert_);
    }
    ok = ok && run(commit_);
    if (!ok) {
        reason = describeError(db_, rc);
        rollbackIfOpen();
    }
    return ok;
}

void SqlitePrefStore::startSyncer() {
    if (options_.syncEveryCommit || syncer_) return;
    // A second handle on the log, through the same file system layer as the connection, so that
    // the syncs never touch the connection the frame uses.
    sqlite3_vfs* vfs = sqlite3_vfs_find(options_.vfs);
    if (!vfs) return;
    logPath_ = path_.string() + "-wal";
    logFile_ = static_cast<sqlite3_file*>(sqlite3_malloc(vfs->szOsFile));
    if (!logFile_) return;
    std::memset(logFile_, 0, static_cast<size_t>(vfs->szOsFile));
    int outFlags = 0;
    const int rc =
        vfs->xOpen(vfs, logPath_.c_str(), logFile_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_WAL, &outFlags);
    if (rc != SQLITE_OK) {
        if (logFile_->pMethods) logFile_->pMethods->xClose(logFile_);
        sqlite3_free(logFile_);
        logFile_ = nullptr;
        Log::warning("preferences: the log of ", path_.string(),
                     " cannot be opened for syncing; every commit is synced at once");
        options_.syncEveryCommit = true;
        sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
        return;
    }
    sqlite3_file* file = logFile_;
    syncer_ = std::make_unique<LogSyncer>(
        [file] { return file->pMethods->xSync(file, SQLITE_SYNC_NORMAL) == SQLITE_OK; }, kSyncInterval);
}

void SqlitePrefStore::stopSyncer() {
    if (syncer_) directSyncs_ += syncer_->syncs();
    syncer_.reset();  // syncs what is owed, then joins
    if (logFile_) {
        if (logFile_->pMethods) logFile_->pMethods->xClose(logFile_);
        sqlite3_free(logFile_);
        logFile_ = nullptr;
    }
}

uint64_t SqlitePrefStore::syncs() const {
    return directSyncs_ + (syncer_ ? syncer_->syncs() : 0);
}

void SqlitePrefStore::waitUntilSynced() {
    if (syncer_) syncer_->waitUntilSynced();
}

void SqlitePrefStore::saveFailed(const std::string& reason) {
    retryAt_ = std::chrono::steady_clock::now() + kRetryInterval;
    if (failing_) return;
    failing_ = true;
    notice_ = "Progress cannot be saved: " + path_.string() + ": " + reason +
              ". It is kept in memory and saving is retried.";
    ++noticeSerial_;
    Log::warning("preferences: saving to ", path_.string(), " failed (", reason,
                 "); the run's progress is kept in memory and saving is retried every second");
}

void SqlitePrefStore::saveWorks() {
    if (!failing_) return;
    failing_ = false;
    notice_.clear();
    Log::info("preferences: saving to ", path_.string(), " works again");
}

void SqlitePrefStore::beforeFlush() {
    if (!syncer_) return;
    // A background sync that failed leaves what was saved since the last good one in doubt (the
    // system may have dropped it): every value is written again, and the syncs go on trying.
    if (const uint64_t failures = syncer_->failures(); failures != syncFailuresSeen_) {
        syncFailuresSeen_ = failures;
        syncFailing_ = true;
        markAllPending();
        saveFailed(std::string("the disk could not sync its log: ") + sqlite3_errstr(SQLITE_IOERR_FSYNC));
    } else if (syncFailing_ && syncer_->healthy()) {
        syncFailing_ = false;
        saveWorks();
    }
}

bool SqlitePrefStore::persist(std::span<const PrefChange> changes) {
    // Read-only: the changes live in memory for this run (the warning was given at open).
    if (readOnly_) return true;
    // A failing disk is asked again once a second, not every frame.
    if (failing_ && std::chrono::steady_clock::now() < retryAt_) return false;
    if (!db_) {
        // The file was lost earlier (kept aside, fresh one not creatable): try again.
        if (std::optional<OpenFailure> failure = openFile(true)) {
            closeFile();
            saveFailed(failure->reason);
            return false;
        }
        requestFullRewrite();
        return false;
    }
    bool syncNow = false;
    for (size_t i = 0; !syncNow && options_.syncAtOnce && i < changes.size(); ++i)
        syncNow = options_.syncAtOnce(changes[i].key);
    int rc = SQLITE_OK;
    std::string reason;
    if (writeBatch(changes, rc, reason)) {
        ++commits_;
        if (options_.syncEveryCommit) {
            ++directSyncs_;
        } else if (syncer_) {
            syncer_->committed();
            // Progress the next screen shows is on the disk before the frame ends. A failure is
            // taken up at the next flush, like one of the background's.
            if (syncNow) syncer_->syncNow();
        }
        if (!syncFailing_) saveWorks();
        return true;
    }
    if (isCorruption(rc)) {
        // The file went bad under us: keep it aside and rewrite everything into a fresh one.
        closeFile();
        std::string error;
        if (replaceBadFile(reason, true, false, &error)) {
            requestFullRewrite();
        } else {
            saveFailed(error);
        }
        return false;
    }
    saveFailed(reason);
    return false;
}

void SqlitePrefStore::makeDurable() {
    if (!db_ || readOnly_) return;
    int logFrames = 0;
    int folded = 0;
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &folded);
    // Another connection reading the file can hold part of the log back; the next load retries.
    if (rc == SQLITE_OK) {
        if (logFrames > 0) ++directSyncs_;  // an empty log asks nothing of the disk
        if (syncer_) syncer_->coveredBySync();
    } else if (rc != SQLITE_BUSY) {
        Log::warning("preferences: ", path_.string(), " could not be synced (", describeError(db_, rc), ")");
        if ((rc & 0xff) == SQLITE_IOERR) {
            syncFailing_ = true;
            markAllPending();
            saveFailed(describeError(db_, rc));
        }
    }
}

}  // namespace engine
