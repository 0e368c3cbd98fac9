// Stores the game finds in odd states: a foreign table layout, a folder it may not write, values of
// the other kind, keys with control characters, devices in place of a file. None of them may lose
// what the file holds or leave the game saving nothing without saying so.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/sqlite_pref_store.h"
#include "temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

void runSql(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << message;
    sqlite3_close(db);
}

size_t filesIn(const fs::path& dir) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir))
        ++n;
    return n;
}

// Runs `check` in a child process as a player without write access to `dir`: the folder (and the
// files in it) are made read-only, and a root test run drops to an unprivileged user, for whom the
// permissions hold. Returns the child's failure text, empty when every check passed.
void expectAsReader(const fs::path& dir, const std::function<bool()>& check) {
    for (const auto& entry : fs::directory_iterator(dir))
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
            _exit(check() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    fs::permissions(dir, fs::perms::owner_all);
    for (const auto& entry : fs::directory_iterator(dir))
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace

TEST(StoreFaults, AForeignLayoutIsKeptAsideAndItsValuesCarriedIntoAFreshStore) {
    testing::TempDir dir;
    const fs::path path = dir / "prefs.db";
    // Our columns and version, but no primary key: it reads, yet no write can be prepared.
    runSql(path,
           "CREATE TABLE prefs(key TEXT, kind INTEGER, value);"
           "INSERT INTO prefs VALUES('TotalCoins', 0, 4200), ('MusicVolume', 1, 0.5);"
           "PRAGMA user_version = 1;");
    Log::clear();
    std::string error;
    {
        auto store = SqlitePrefStore::open(path, &error);
        ASSERT_TRUE(store) << error;
        EXPECT_EQ(store->getInt("TotalCoins"), 4200);
        EXPECT_FALSE(store->setAsidePath().empty());
        EXPECT_TRUE(fs::exists(store->setAsidePath()));
        EXPECT_TRUE(Log::contains("its values are saved to a fresh file"));
        store->setInt("TotalCoins", 4300);
        EXPECT_TRUE(store->flush());
    }
    // The next run finds our layout, the carried values and the new write.
    auto reopened = SqlitePrefStore::open(path, &error);
    ASSERT_TRUE(reopened) << error;
    EXPECT_TRUE(reopened->setAsidePath().empty());
    EXPECT_EQ(reopened->getInt("TotalCoins"), 4300);
    EXPECT_EQ(reopened->getFloat("MusicVolume"), 0.5f);
}

TEST(StoreFaults, AStoreWithMoreThanOurTableIsKeptAsideAndItsValuesCarriedIntoAFreshStore) {
    const char* extras[] = {
        "CREATE TRIGGER wipe AFTER UPDATE ON prefs BEGIN DELETE FROM prefs; END;",
        "CREATE TRIGGER wipe2 AFTER INSERT ON prefs BEGIN DELETE FROM prefs WHERE key <> new.key; END;",
        "CREATE VIEW everything AS SELECT * FROM prefs;",
        "CREATE TABLE notes(text TEXT);",
        "CREATE INDEX by_value ON prefs(value);",
    };
    for (const char* extra : extras) {
        testing::TempDir dir;
        const fs::path path = dir / "prefs.db";
        {
            auto store = SqlitePrefStore::open(path);
            ASSERT_TRUE(store);
            store->setInt("TotalCoins", 4200);
            store->setInt("lockNumb", 6);
        }
        runSql(path, extra);
        std::string error;
        {
            auto store = SqlitePrefStore::open(path, &error);
            ASSERT_TRUE(store) << extra << ": " << error;
            EXPECT_FALSE(store->setAsidePath().empty()) << extra;
            EXPECT_TRUE(fs::exists(store->setAsidePath())) << extra;
            // The game's first writes (an update and an insert) keep every other key.
            store->setInt("TotalCoins", 4300);
            store->setInt("LevelNumber", 2);
            EXPECT_TRUE(store->flush()) << extra;
        }
        auto reopened = SqlitePrefStore::open(path, &error);
        ASSERT_TRUE(reopened) << error;
        EXPECT_TRUE(reopened->setAsidePath().empty()) << extra;
        EXPECT_EQ(reopened->getInt("TotalCoins"), 4300) << extra;
        EXPECT_EQ(reopened->getInt("lockNumb"), 6) << extra;
        EXPECT_EQ(reopened->getInt("LevelNumber"), 2) << extra;
    }
}

TEST(StoreFaults, AStoreThatCannotBeWrittenIsUsedReadOnlyAndSaysSo) {
    testing::TempDir dir;
    const fs::path path = dir / "prefs.db";
    {
        auto store = SqlitePrefStore::open(path);
        ASSERT_TRUE(store);
        store->setInt("TotalCoins", 777);
        store->setInt("lockNumb", 6);
    }
    const size_t files = filesIn(dir.path());
    expectAsReader(dir.path(), [&] {
        Log::clear();
        std::unique_ptr<PrefStore> store = SqlitePrefStore::openForGame(path);
        bool ok = store && store->getInt("TotalCoins") == 777 && store->getInt("lockNumb") == 6;
        ok = ok && store->describe() == path.string() + " (read-only)";
        ok = ok && store->notice().rfind("Progress cannot be saved: " + path.string(), 0) == 0;
        // Play goes on with the values in memory; nothing is retried or logged frame after frame.
        store->setInt("TotalCoins", 800);
        ok = ok && store->flush() && store->getInt("TotalCoins") == 800;
        store->setInt("TotalCoins", 801);
        ok = ok && store->flush();
        ok = ok && Log::history().size() == 1 && Log::contains("cannot be written");
        if (!ok)
            for (const std::string& line : Log::history())
                fprintf(stderr, "%s\n", line.c_str());
        return ok;
    });
    // The file was never discarded, moved or changed.
    EXPECT_EQ(filesIn(dir.path()), files);
    auto store = SqlitePrefStore::open(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("TotalCoins"), 777);
    EXPECT_TRUE(store->setAsidePath().empty());
}

TEST(StoreFaults, ValuesOfTheOtherKindTakeTheKindTheTableNames) {
    testing::TempDir dir;
    const fs::path path = dir / "prefs.db";
    { ASSERT_TRUE(SqlitePrefStore::open(path)); }
    // An older build wrote the coins as a float and the volume as an int.
    runSql(path,
           "INSERT INTO prefs VALUES('TotalCoins', 1, 120.0), ('SpeakerVolume', 0, 1),"
           " ('L1Star', 1, 2.5), ('Other', 1, 3.5);");
    auto kindOf = [](std::string_view key) -> std::optional<PrefKind> {
        if (key == "TotalCoins" || key == "L1Star") return PrefKind::Int;
        if (key == "SpeakerVolume") return PrefKind::Float;
        return std::nullopt;
    };
    {
        auto store = SqlitePrefStore::open(path);
        ASSERT_TRUE(store);
        Log::clear();
        EXPECT_EQ(store->convertKinds(kindOf), 3);
        EXPECT_EQ(Log::history().size(), 3u);
        EXPECT_TRUE(Log::contains("\"TotalCoins\" was stored as float"));
        EXPECT_EQ(store->getInt("TotalCoins"), 120);
        EXPECT_EQ(store->getFloat("SpeakerVolume"), 1.f);
        EXPECT_EQ(store->getInt("L1Star"), 0);      // no whole number: no trustworthy value
        EXPECT_EQ(store->getFloat("Other"), 3.5f);  // not the game's: left alone
        // A won level's coins are saved again.
        EXPECT_TRUE(store->setInt("TotalCoins", 170));
        EXPECT_EQ(store->convertKinds(kindOf), 0);
    }
    auto store = SqlitePrefStore::open(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->find("TotalCoins")->kind, PrefKind::Int);
    EXPECT_EQ(store->getInt("TotalCoins"), 170);
    EXPECT_EQ(store->find("SpeakerVolume")->kind, PrefKind::Float);
}

TEST(StoreFaults, KeysWithControlCharactersAreRefused) {
    testing::TempDir dir;
    const fs::path path = dir / "prefs.db";
    {
        auto store = SqlitePrefStore::open(path);
        ASSERT_TRUE(store);
        for (const char* key : {"Total\tCoins", "Total\nCoins", "\x7f", "a\rb"})
            EXPECT_FALSE(store->setInt(key, 1)) << key;
        EXPECT_TRUE(store->setInt("Total Coins", 1));
    }
    // One written by another tool is left out when read.
    runSql(path, "INSERT INTO prefs VALUES('bad' || char(10) || 'key', 0, 5);");
    auto store = SqlitePrefStore::open(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->size(), 1u);
}

TEST(StoreFaults, NonRegularFilesAreRefusedWithoutFilesBesideThem) {
    testing::TempDir dir;
    const fs::path fifo = dir / "prefs.db";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    for (const fs::path& path : {fs::path("/dev/null"), fifo, dir / "folder"}) {
        SCOPED_TRACE(path.string());
        std::string error;
        EXPECT_FALSE(SqlitePrefStore::open(path, &error));
        EXPECT_EQ(error, "the preference store " + path.string() + " is not a regular file");
        Log::clear();
        std::unique_ptr<PrefStore> store = SqlitePrefStore::openForGame(path);
        EXPECT_EQ(store->describe(), "memory");
        EXPECT_TRUE(Log::contains("in memory only"));
        // Progress would look reset next time: the player is told.
        EXPECT_EQ(store->notice(),
                  "Progress cannot be saved: " + error + "; this run keeps it in memory only");
        EXPECT_EQ(store->noticeSerial(), 1u);
    }
    EXPECT_FALSE(fs::exists("/dev/null-wal"));
    EXPECT_FALSE(fs::exists("/dev/null-journal"));
    EXPECT_EQ(filesIn(dir.path()), 2u);
}

TEST(StoreFaults, AStoreThatCannotBeMadeKeepsTheRunInMemoryAndSaysSo) {
    testing::TempDir dir;
    { std::ofstream file(dir / "file"); }
    // A folder that cannot be made, since a file holds its name.
    const fs::path path = dir / "file" / "prefs.db";
    Log::clear();
    std::unique_ptr<PrefStore> store = SqlitePrefStore::openForGame(path);
    EXPECT_EQ(store->describe(), "memory");
    EXPECT_EQ(store->notice().rfind("Progress cannot be saved: the preference store " + path.string(), 0), 0u)
        << store->notice();
    EXPECT_TRUE(Log::contains(path.string()));
}

}  // namespace engine
