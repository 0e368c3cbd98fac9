// Saves that must survive a power cut, and saves the disk refuses: a full disk, a sync that fails,
// a store that cannot get its shared index at open. The values are never lost from memory, the
// player's notice is raised for each new failure and cleared when saving works again, and nothing
// already in the file is lost.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/prefs/sqlite_pref_store.h"
#include "faulty_vfs.h"
#include "temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::FaultyVfs;

std::unique_ptr<SqlitePrefStore> openFaulty(const fs::path& path) {
    SqlitePrefStore::Options options;
    options.vfs = FaultyVfs::kName;
    options.allowReadOnly = true;
    options.syncAtOnce = [](std::string_view key) { return key == "lockNumb2" || key == "Crocodile2"; };
    return SqlitePrefStore::open(path, options);
}

// Flushes until `done` holds; a failing save is only retried after a delay, so this waits for it.
bool flushUntil(SqlitePrefStore& store, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        store.flush();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

class DurableSaves : public ::testing::Test {
  protected:
    void SetUp() override {
        FaultyVfs::install();
        Log::clear();
    }
    void TearDown() override { FaultyVfs::install(); }
    testing::TempDir dir;
    fs::path path = dir / "prefs.db";
};

TEST_F(DurableSaves, ProgressIsSyncedBeforeTheFlushReturnsAndEveryOtherCommitSoonAfter) {
    auto store = openFaulty(path);
    ASSERT_TRUE(store);
    FaultyVfs::syncs = 0;
    // A won level: on the disk when the flush returns.
    store->setInt("lockNumb2", 4);
    store->setInt("TotalCoins", 900);
    ASSERT_TRUE(store->flush());
    EXPECT_GE(FaultyVfs::syncs.load(), 1);
    // Coins of an eaten fish: synced by the background, without a further commit asking for it.
    const int before = FaultyVfs::syncs.load();
    store->setInt("TotalCoins", 930);
    ASSERT_TRUE(store->flush());
    store->waitUntilSynced();
    EXPECT_GT(FaultyVfs::syncs.load(), before);
    EXPECT_EQ(store->commits(), 2u);
    EXPECT_GE(store->syncs(), 2u);
}

TEST_F(DurableSaves, AFullDiskKeepsTheRunInMemoryRetriesAndSaysSoEachTimeItStarts) {
    auto store = openFaulty(path);
    ASSERT_TRUE(store);
    store->setInt("TotalCoins", 100);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(store->noticeSerial(), 0u);

    for (int episode = 1; episode <= 2; ++episode) {
        SCOPED_TRACE(episode);
        Log::clear();
        FaultyVfs::writeErrno = ENOSPC;
        store->setInt("TotalCoins", 100 + episode);
        store->setInt("lockNumb2", episode);
        EXPECT_FALSE(store->flush());
        EXPECT_FALSE(store->flush());  // retried later, not every frame
        EXPECT_EQ(store->noticeSerial(), static_cast<uint64_t>(episode));
        EXPECT_NE(store->notice().find("disk is full"), std::string::npos) << store->notice();
        EXPECT_NE(store->notice().find(path.string()), std::string::npos);
        EXPECT_EQ(store->getInt("TotalCoins"), 100 + episode);
        EXPECT_EQ(Log::history().size(), 1u);
        EXPECT_TRUE(Log::contains("kept in memory and saving is retried"));

        FaultyVfs::writeErrno = 0;
        EXPECT_TRUE(flushUntil(*store, [&] { return !store->hasPendingChanges(); }));
        EXPECT_EQ(store->notice(), "");
        EXPECT_TRUE(Log::contains("works again"));
    }
    store.reset();
    auto reopened = SqlitePrefStore::open(path);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->getInt("TotalCoins"), 102);
    EXPECT_EQ(reopened->getInt("lockNumb2"), 2);
}

TEST_F(DurableSaves, ALastingSyncFailureIsToldRewritesTheValuesAndLosesNothingAtExit) {
    {
        auto store = openFaulty(path);
        ASSERT_TRUE(store);
        store->setInt("score", 75);
        ASSERT_TRUE(store->flush());
        store->waitUntilSynced();

        FaultyVfs::syncErrno = EIO;
        // A commit synced in the background: its failure is found at the next frame's flush.
        store->setInt("TotalCoins", 500);
        ASSERT_TRUE(store->flush());
        store->waitUntilSynced();
        store->flush();
        EXPECT_EQ(store->noticeSerial(), 1u);
        EXPECT_NE(store->notice().find("sync"), std::string::npos) << store->notice();
        EXPECT_TRUE(store->hasPendingChanges() || store->getInt("TotalCoins") == 500);
        // A won level while the disk still refuses: kept in the file as far as the system keeps it.
        store->setInt("lockNumb2", 7);
        flushUntil(*store, [&] { return !store->hasPendingChanges(); });
        EXPECT_EQ(store->noticeSerial(), 1u);  // one failure, told once
        EXPECT_NE(store->notice(), "");
        // The run ends with the disk still failing.
    }
    FaultyVfs::syncErrno = 0;
    auto reopened = SqlitePrefStore::open(path);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->getInt("score"), 75);
    EXPECT_EQ(reopened->getInt("TotalCoins"), 500);
    EXPECT_EQ(reopened->getInt("lockNumb2"), 7);
}

TEST_F(DurableSaves, SavingWorksAgainOnceTheDiskSyncsAgain) {
    auto store = openFaulty(path);
    ASSERT_TRUE(store);
    FaultyVfs::syncErrno = EIO;
    store->setInt("Crocodile2", 1);  // a purchase, synced at once
    store->flush();
    store->flush();  // the next frame takes the failure up
    EXPECT_EQ(store->noticeSerial(), 1u);
    FaultyVfs::syncErrno = 0;
    EXPECT_TRUE(flushUntil(*store, [&] { return store->notice().empty(); }));
    // Failing again after it had recovered tells the player again.
    FaultyVfs::syncErrno = EIO;
    store->setInt("Crocodile2", 0);
    store->flush();
    store->flush();
    EXPECT_EQ(store->noticeSerial(), 2u);
}

TEST_F(DurableSaves, AFullDiskAtOpenIsReportedAsAFullDisk) {
    {
        auto store = SqlitePrefStore::open(path);
        ASSERT_TRUE(store);
        store->setInt("TotalCoins", 60);
    }
    FaultyVfs::shmErrno = ENOSPC;
    auto store = openFaulty(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("TotalCoins"), 60);
    EXPECT_NE(store->notice().find("No space left on device"), std::string::npos) << store->notice();
    EXPECT_EQ(store->notice().find("disk I/O error"), std::string::npos) << store->notice();
}

TEST_F(DurableSaves, ANewStoreReachesTheDiskWithItsLayout) {
    FaultyVfs::syncs = 0;
    auto store = openFaulty(path);
    ASSERT_TRUE(store);
    // The log and the main file were both synced, so a log synced later is never thrown away.
    EXPECT_GE(FaultyVfs::syncs.load(), 2);
    EXPECT_GT(fs::file_size(path), 0u);
}

}  // namespace
}  // namespace engine
