// What every store promises: absent reads, one kind per key, case-sensitive keys, writes seen at
// once; and for the file store, that flushed values come back after a reopen.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <limits>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/memory_pref_store.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/prefs_system.h"
#include "engine/prefs/sqlite_pref_store.h"
#include "temp_dir.h"

namespace engine {
namespace {

using testing::TempDir;

// Runs one set of promises against both the memory and the SQLite store, then tests what only a
// file can show, and last the process-wide Prefs facade. The fixture builds the store named by the
// test parameter and hands it to the tests as a PrefStore, so those see only the shared interface.
// The file tests mostly close a store and open the same path again, so that values must come from
// disk. The log and the store behind Prefs are shared by the whole process, so tests that depend
// on them clear or reset them first.
enum class Backend { Memory, Sqlite };

class PrefStoreSemantics : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        resetProcessState();
        if (GetParam() == Backend::Memory) {
            store = std::make_unique<MemoryPrefStore>();
        } else {
            std::string error;
            store = SqlitePrefStore::open(dir / "prefs.db", &error);
            // A fatal failure in SetUp keeps the test body from running, so no test goes on to use
            // a null store.
            ASSERT_TRUE(store) << error;
        }
    }
    // Declared before the store and therefore destroyed after it: the store can still write its
    // last values while its folder exists.
    TempDir dir;
    std::unique_ptr<PrefStore> store;
};

TEST_P(PrefStoreSemantics, AbsentKeysReadZero) {
    EXPECT_EQ(store->getInt("LevelNumber"), 0);
    EXPECT_EQ(store->getFloat("SpeakerVolume"), 0.f);
    EXPECT_FALSE(store->hasKey("LevelNumber"));
    // A null result tells an absent key from a stored zero, which getInt alone cannot do.
    EXPECT_EQ(store->find("LevelNumber"), nullptr);
}

TEST_P(PrefStoreSemantics, WritesAreSeenByTheNextRead) {
    store->setInt("TotalCoins", 1500);
    store->setFloat("MusicVolume", 0.75f);
    EXPECT_EQ(store->getInt("TotalCoins"), 1500);
    EXPECT_EQ(store->getFloat("MusicVolume"), 0.75f);
    store->setInt("TotalCoins", -3);
    EXPECT_EQ(store->getInt("TotalCoins"), -3);
    EXPECT_TRUE(store->hasKey("MusicVolume"));
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(store->getInt("TotalCoins"), -3);
}

TEST_P(PrefStoreSemantics, KeysAreCaseSensitive) {
    store->setInt("score", 7);
    store->setInt("Score", 9);
    EXPECT_EQ(store->getInt("score"), 7);
    EXPECT_EQ(store->getInt("Score"), 9);
    EXPECT_EQ(store->getInt("SCORE"), 0);
}

TEST_P(PrefStoreSemantics, TheOtherKindIsLoggedAndIgnored) {
    store->setInt("env", 3);
    store->setFloat("SpeakerVolume", 0.5f);
    Log::clear();
    EXPECT_FALSE(store->setFloat("env", 2.5f));
    EXPECT_FALSE(store->setInt("SpeakerVolume", 1));
    EXPECT_EQ(store->getInt("env"), 3);
    EXPECT_EQ(store->getFloat("SpeakerVolume"), 0.5f);
    EXPECT_TRUE(Log::contains("error: preferences: \"env\" holds int, so the float write was ignored"));
    EXPECT_TRUE(Log::contains("\"SpeakerVolume\" holds float, so the int write was ignored"));

    // Reading with the other kind reads as absent, and says so once rather than every frame.
    Log::clear();
    EXPECT_EQ(store->getFloat("env"), 0.f);
    EXPECT_EQ(store->getFloat("env"), 0.f);
    // Two mismatched reads leave one line. The count holds only because the log was cleared after
    // the refused writes above.
    EXPECT_EQ(Log::history().size(), 1u);
}

TEST_P(PrefStoreSemantics, ValuesThatCannotBeStoredAreRefused) {
    store->setFloat("MusicVolume", 0.25f);
    // The refused write must leave the earlier 0.25 in place, and the flush at the end must not
    // fail because of it.
    EXPECT_FALSE(store->setFloat("MusicVolume", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(store->setInt("", 1));
    EXPECT_EQ(store->getFloat("MusicVolume"), 0.25f);
    EXPECT_FALSE(store->hasKey(""));
    EXPECT_TRUE(store->flush());
}

// The order goes by character code: "B" (66) comes before "a" (97) and "b" (98). An order that
// ignored case would put "a" first.
TEST_P(PrefStoreSemantics, EntriesAreSortedByKey) {
    store->setInt("b", 2);
    store->setFloat("B", 1.5f);
    store->setInt("a", 1);
    auto entries = store->entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].first, "B");
    EXPECT_EQ(entries[0].second, PrefValue::ofFloat(1.5f));
    EXPECT_EQ(entries[1].first, "a");
    EXPECT_EQ(entries[2].first, "b");
}

INSTANTIATE_TEST_SUITE_P(Backends, PrefStoreSemantics, ::testing::Values(Backend::Memory, Backend::Sqlite),
                         [](const auto& info) {
                             // The text becomes the last part of the test's name, where GoogleTest
                             // accepts only letters, digits and underscores, without duplicates.
                             return info.param == Backend::Memory ? "Memory" : "Sqlite";
                         });

TEST(SqlitePrefStore, FlushedValuesSurviveAReopen) {
    TempDir dir;
    const auto path = dir / "prefs.db";
    {
        // The inner scope closes this store before the file is opened again, so the checks below
        // cannot be met from its memory.
        auto store = SqlitePrefStore::open(path);
        ASSERT_TRUE(store);
        store->setInt("lockNumb2", 15);
        store->setInt("Min", std::numeric_limits<int32_t>::min());
        store->setInt("Max", std::numeric_limits<int32_t>::max());
        store->setFloat("SpeakerVolume", 0.25f);
        // The smallest positive float becomes zero if any step on the way to disk and back rounds
        // it or flushes denormals.
        store->setFloat("Tiny", std::numeric_limits<float>::denorm_min());
        store->setFloat("Huge", std::numeric_limits<float>::infinity());
        ASSERT_TRUE(store->flush());
        store->setInt("lockNumb2", 14);  // saved by the closing flush
    }
    auto store = SqlitePrefStore::open(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("lockNumb2"), 14);
    EXPECT_EQ(store->getInt("Min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store->getInt("Max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store->getFloat("SpeakerVolume"), 0.25f);
    EXPECT_EQ(store->getFloat("Tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store->getFloat("Huge"), std::numeric_limits<float>::infinity());
    // Seven writes but six keys, since the second write to "lockNumb2" replaced the first.
    EXPECT_EQ(store->size(), 6u);
    // The kinds come back too: a key stays the kind it was first written with.
    EXPECT_FALSE(store->setFloat("lockNumb2", 1.f));
}

TEST(SqlitePrefStore, MakeDurableFoldsSavedValuesIntoTheMainFile) {
    TempDir dir;
    auto store = SqlitePrefStore::open(dir / "prefs.db");
    ASSERT_TRUE(store);
    store->setInt("lockNumb", 6);
    ASSERT_TRUE(store->flush());
    // The store stays open while the file is copied. SQLite can fold its log into the main file
    // when the last connection closes, so closing first would hide whether this call did the work.
    store->makeDurable();
    // The main file alone, without its log, already holds the value.
    std::filesystem::copy_file(dir / "prefs.db", dir / "copy.db");
    auto copy = SqlitePrefStore::open(dir / "copy.db");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getInt("lockNumb"), 6);
}

TEST(SqlitePrefStore, KeysAreDataNotSql) {
    TempDir dir;
    // If pasted into a statement, the quote and bracket would end the value early and the rest
    // would run as SQL. The second key shows that the table still takes writes afterwards.
    const std::string nasty = "x'); DROP TABLE prefs; --";
    {
        auto store = SqlitePrefStore::open(dir / "prefs.db");
        ASSERT_TRUE(store);
        store->setInt(nasty, 1);
        store->setInt("after", 2);
    }
    auto store = SqlitePrefStore::open(dir / "prefs.db");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt(nasty), 1);
    EXPECT_EQ(store->getInt("after"), 2);
}

TEST(SqlitePrefStore, MissingFileIsAnErrorOnlyWhenCreationIsOff) {
    TempDir dir;
    std::string error;
    SqlitePrefStore::Options options;
    options.createIfMissing = false;
    EXPECT_FALSE(SqlitePrefStore::open(dir / "none.db", options, &error));
    EXPECT_NE(error.find("no preference store"), std::string::npos);
    // A refused open must not leave an empty file behind, or the next open would find a store that
    // nobody created.
    EXPECT_FALSE(std::filesystem::exists(dir / "none.db"));
    // The folder is made as needed.
    EXPECT_TRUE(SqlitePrefStore::open(dir / "sub" / "dir" / "prefs.db"));
}

TEST(SqlitePrefStore, AnUnusablePlaceFallsBackToMemoryForTheGame) {
    TempDir dir;
    std::filesystem::create_directory(dir / "prefs.db");  // a folder where the file should be
    Log::clear();
    auto store = SqlitePrefStore::openForGame(dir / "prefs.db");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->describe(), "memory");
    EXPECT_TRUE(Log::contains("in memory only"));
    // Falling back to memory leaves whatever occupies the path where it was.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "prefs.db"));
}

// The facade and the end-of-frame flush.
TEST(Prefs, EngineFramesSaveWritesAndReadsSeeThemAtOnce) {
    resetProcessState();
    TempDir dir;
    const auto path = dir / "prefs.db";
    {
        auto sqlite = SqlitePrefStore::open(path);
        ASSERT_TRUE(sqlite);
        Prefs::use(std::move(sqlite));
        Engine engine;
        PrefsSystem prefsSystem;
        engine.addSystem(&prefsSystem);

        Prefs::setInt("env", 3);
        EXPECT_EQ(Prefs::getInt("env"), 3);
        EXPECT_TRUE(Prefs::store().hasPendingChanges());
        engine.frame(1.f / 60.f);
        EXPECT_FALSE(Prefs::store().hasPendingChanges());

        // Another connection sees the saved frame while the game still runs.
        SqlitePrefStore::Options readOnly;
        // With creation off, a missing file makes the open fail instead of yielding a new, empty
        // store.
        readOnly.createIfMissing = false;
        auto other = SqlitePrefStore::open(path, readOnly);
        ASSERT_TRUE(other);
        EXPECT_EQ(other->getInt("env"), 3);

        // No frame follows this write, so the value found after the reopen must have been saved by
        // the shutdown.
        Prefs::setFloat("MusicVolume", 0.5f);
        // Declared after the engine, the system is destroyed before it, so it is taken out while
        // it still exists.
        engine.removeSystem(&prefsSystem);
    }
    // Shutdown saves the rest and leaves an empty in-memory store behind.
    Prefs::shutdown();
    EXPECT_FALSE(Prefs::hasKey("env"));
    auto reopened = SqlitePrefStore::open(path);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->getInt("env"), 3);
    EXPECT_EQ(reopened->getFloat("MusicVolume"), 0.5f);
}

TEST(Prefs, ANormalExitSavesTheLastWrites) {
    TempDir dir;
    const auto path = dir / "prefs.db";
    // The save on exit can only be seen by ending a real process, so a child does the writing. It
    // opens the store itself, as SQLite connections must not be carried across a fork.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = SqlitePrefStore::open(path);
        // _exit skips the exit handlers inherited from the test process; status 3 tells a failed
        // open from other failures.
        if (!store) _exit(3);
        Prefs::use(std::move(store));
        Prefs::setInt("OnlyOnce", 1);
        Prefs::setFloat("SpeakerVolume", 1.f);
        std::exit(0);  // no flush, no shutdown call: leaving the process must save
    }
    int status = 0;
    // Waiting comes before the reopen, since the child saves only while it is exiting.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto store = SqlitePrefStore::open(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("OnlyOnce"), 1);
    EXPECT_EQ(store->getFloat("SpeakerVolume"), 1.f);
}

TEST(Prefs, ProcessResetStartsFromAnEmptyMemoryStore) {
    Prefs::setInt("OnlyOnce", 1);
    resetProcessState();
    EXPECT_EQ(Prefs::getInt("OnlyOnce"), 0);
    EXPECT_EQ(Prefs::store().describe(), "memory");
}

}  // namespace
}  // namespace engine
