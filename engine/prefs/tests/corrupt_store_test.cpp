// A store file that cannot be read never stops the game: it is kept aside under a new name, one
// warning says so, and the game starts with fresh preferences.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/sqlite_pref_store.h"
#include "temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Reads raw bytes, so that two files can be compared byte for byte. A file that cannot be opened
// gives an empty string, not an error.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& path, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the caller opens it again.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The generator's sequence is fixed by the C++ standard, so the same length and seed give the same
// bytes. Tests rebuild the expected content from the seed instead of keeping a copy.
std::string randomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes)
        c = static_cast<char>(rng());
    return bytes;
}

// A real store with enough keys to span many pages, closed cleanly (log folded into the file).
void makeRealStore(const fs::path& path) {
    auto store = SqlitePrefStore::open(path);
    ASSERT_TRUE(store);
    for (int i = 0; i < 600; ++i)
        store->setInt("key number " + std::to_string(i), i);
    // The store is closed when this function returns, which lets callers edit the file directly. A
    // failed ASSERT leaves only this helper; the caller carries on.
    ASSERT_TRUE(store->flush());
}

// Names ending in a log suffix are skipped, so that a kept store with its log beside it counts
// once. Directory order is unspecified, so callers with several results must not rely on it.
std::vector<fs::path> keptAside(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("prefs.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos)
            found.push_back(entry.path());
    }
    return found;
}

// One way to ruin a store. The name becomes part of the test's name, so it must be unique and made
// of letters and digits; apply gets a path where nothing exists yet and must leave a file there.
struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
};

class DamagedStore : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedStore, IsKeptAsideAndTheGameStartsFresh) {
    testing::TempDir dir;
    const fs::path path = dir / "prefs.db";
    GetParam().apply(path);
    // Taken before the store opens, because opening moves this file away and puts a fresh one at
    // the same path.
    const std::string damaged = readFile(path);

    // Some damages first build a real store; clearing here makes the count of exactly one line
    // below cover the damaged open alone.
    Log::clear();
    std::string error;
    auto store = SqlitePrefStore::open(path, &error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->size(), 0u);

    auto aside = keptAside(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(store->setAsidePath(), aside[0]);
    // Compared inside EXPECT_TRUE so that a failure does not print kilobytes of binary data.
    EXPECT_TRUE(readFile(aside[0]) == damaged) << "the bad file must be kept as it was";
    ASSERT_EQ(Log::history().size(), 1u);
    const std::string& line = Log::history()[0];
    // One line, not a page of the integrity check's findings.
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_LT(line.size(), 500u) << line;
    EXPECT_EQ(line.rfind("warning: preferences: " + path.string() + " could not be read (", 0), 0u) << line;
    EXPECT_NE(
        line.find("it was kept as " + aside[0].string() + " and the game starts with fresh preferences"),
        std::string::npos)
        << line;

    // The fresh store works and keeps what it is given.
    store->setInt("TotalCoins", 10);
    // There is no flush() before this, so the value reaches the file only through the destructor,
    // which also closes the file for the reopen.
    store.reset();
    auto reopened = SqlitePrefStore::open(path);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->getInt("TotalCoins"), 10);
    // Still one: the fresh file was not itself taken for a bad one on reopening.
    EXPECT_EQ(keptAside(dir.path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedStore,
    ::testing::Values(Damage{"GarbageBytes", [](const fs::path& p) { writeFile(p, randomBytes(8192, 1)); }},
                      Damage{"TruncatedRealStore",
                             [](const fs::path& p) {
                                 makeRealStore(p);
                                 // The header survives, but it describes a database larger than
                                 // the file that is left.
                                 fs::resize_file(p, fs::file_size(p) / 2);
                             }},
                      Damage{"GarbledPagesOfARealStore",
                             [](const fs::path& p) {
                                 makeRealStore(p);
                                 std::string bytes = readFile(p);
                                 // Makes sure there are pages to scramble, and keeps the
                                 // subtraction below from wrapping around. With 20480 bytes, for
                                 // example, the noise is 16384 bytes long and starts at offset
                                 // 4096.
                                 ASSERT_GT(bytes.size(), 16384u);
                                 // Keep the header page, scramble the pages after it.
                                 std::string noise = randomBytes(bytes.size() - 4096, 2);
                                 // Equal lengths on both sides keep the file size unchanged, so
                                 // only the content is wrong.
                                 bytes.replace(4096, noise.size(), noise);
                                 writeFile(p, bytes);
                             }},
                      Damage{"GarbledHeaderOfARealStore",
                             [](const fs::path& p) {
                                 makeRealStore(p);
                                 std::string bytes = readFile(p);
                                 // An SQLite file starts with a 100-byte header; the pages'
                                 // remaining content stays intact here.
                                 bytes.replace(0, 100, randomBytes(100, 3));
                                 writeFile(p, bytes);
                             }},
                      Damage{"SomeoneElsesDatabase",
                             [](const fs::path& p) {
                                 sqlite3* db = nullptr;
                                 ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
                                 // A healthy database that simply has no prefs table. Creating a
                                 // table also forces SQLite to write the file, which opening alone
                                 // does not do.
                                 sqlite3_exec(db, "CREATE TABLE scores(name TEXT, points INTEGER)", nullptr,
                                              nullptr, nullptr);
                                 sqlite3_close(db);
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

// The rounds can fall within the same second, where a name built from the time alone would repeat.
// Each round overwrites the fresh store left by the one before, and seeds 10, 11 and 12 tell the
// copies apart.
TEST(DamagedStore, EarlierCopiesAreNeverOverwritten) {
    testing::TempDir dir;
    const fs::path path = dir / "prefs.db";
    for (int i = 0; i < 3; ++i) {
        writeFile(path, randomBytes(4096, 10 + i));
        ASSERT_TRUE(SqlitePrefStore::open(path));
    }
    auto aside = keptAside(dir.path());
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::string> contents;
    for (const auto& p : aside)
        contents.push_back(readFile(p));
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(std::find(contents.begin(), contents.end(), randomBytes(4096, 10 + i)), contents.end());
}

TEST(DamagedStore, InspectingLeavesTheFileAlone) {
    testing::TempDir dir;
    const fs::path path = dir / "prefs.db";
    writeFile(path, randomBytes(4096, 5));
    SqlitePrefStore::Options inspect;
    // createIfMissing keeps its default of true, yet the damaged file must not be replaced by a
    // new one.
    inspect.setAsideBadFile = false;
    std::string error;
    EXPECT_FALSE(SqlitePrefStore::open(path, inspect, &error));
    EXPECT_NE(error.find("could not be opened"), std::string::npos) << error;
    EXPECT_TRUE(readFile(path) == randomBytes(4096, 5));
    EXPECT_TRUE(keptAside(dir.path()).empty());
}

TEST(DamagedStore, DamagedEntriesAreLeftOutAndTheRestKept) {
    testing::TempDir dir;
    const fs::path path = dir / "prefs.db";
    ASSERT_TRUE(SqlitePrefStore::open(path));  // lays out the table
    sqlite3* db = nullptr;
    // The temporary store above is already closed, so this plain connection has the file to
    // itself.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Drop the table's checks to plant entries this code would never write.
    sqlite3_exec(
        db,
        "ALTER TABLE prefs RENAME TO old; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER "
        "NOT NULL, value NOT NULL) WITHOUT ROWID; DROP TABLE old;"
        "INSERT INTO prefs VALUES('good', 0, 7), ('huge', 0, 5000000000), ('text', 0, 'x'),"
        " ('odd kind', 5, 1), ('vol', 1, 0.5)",
        nullptr, nullptr, nullptr);
    sqlite3_close(db);
    Log::clear();
    auto store = SqlitePrefStore::open(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("good"), 7);
    EXPECT_EQ(store->getFloat("vol"), 0.5f);
    // Of five rows two remain: 5000000000 does not fit a 32-bit int, 'x' is text under the kind
    // used for ints, and 5 is not a known kind.
    EXPECT_EQ(store->size(), 2u);
    EXPECT_TRUE(Log::contains("3 damaged entries"));
    // Bad rows alone do not condemn a file, and neither does a table without its checks.
    EXPECT_TRUE(keptAside(dir.path()).empty());
}

TEST(DamagedStore, AFileDamagedWhileRunningIsReplacedWithoutLosingValues) {
    testing::TempDir dir;
    const fs::path path = dir / "prefs.db";
    auto store = SqlitePrefStore::open(path);
    ASSERT_TRUE(store);
    store->setInt("TotalCoins", 900);
    store->setFloat("MusicVolume", 0.75f);
    // These two values are now committed and no longer pending, so the later flush has to bring
    // them over from more than its own changes.
    ASSERT_TRUE(store->flush());

    // Another writer breaks the table's definition behind the game's back.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // SQLite refuses direct edits of its schema table unless writable_schema is on. The new text
    // is cut off after the parenthesis, so it cannot be parsed.
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA writable_schema = ON;"
                           "UPDATE sqlite_schema SET sql = 'CREATE TABLE prefs(' WHERE name = 'prefs';"
                           "PRAGMA writable_schema = OFF;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(other);
    // A direct edit does not raise the schema version, and the store's open connection would go on
    // using its cached definition. Raising the number by one, say from 1 to 2, makes it read the
    // broken text.
    int version = 0;
    sqlite3_exec(
        other, "PRAGMA schema_version",
        [](void* out, int, char** values, char**) {
            *static_cast<int*>(out) = std::atoi(values[0]);
            // Anything other than zero would abort the query.
            return 0;
        },
        &version, nullptr);
    sqlite3_exec(other, ("PRAGMA schema_version = " + std::to_string(version + 1)).c_str(), nullptr, nullptr,
                 nullptr);
    sqlite3_close(other);

    // Gives flush() something to write, which is when the store meets the broken definition.
    store->setInt("LevelNumber", 4);
    Log::clear();
    // The flush must succeed within this one call: the bad file is moved aside and the values go
    // into its replacement.
    EXPECT_TRUE(store->flush());
    EXPECT_TRUE(Log::contains("could not be read")) << (Log::history().empty() ? "" : Log::history().back());
    EXPECT_EQ(keptAside(dir.path()).size(), 1u);
    store.reset();

    auto reopened = SqlitePrefStore::open(path);
    ASSERT_TRUE(reopened);
    // The first two values come from the earlier flush and the last from the one that hit the
    // damage. Both 0.75 and 0.5 are exact in binary, so comparing floats for equality is sound.
    EXPECT_EQ(reopened->getInt("TotalCoins"), 900);
    EXPECT_EQ(reopened->getFloat("MusicVolume"), 0.75f);
    EXPECT_EQ(reopened->getInt("LevelNumber"), 4);
}

}  // namespace
}  // namespace engine
