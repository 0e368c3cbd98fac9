// The store as the game opens it: the key table decides each key's kind before play begins.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>

#include "app/game_app.h"
#include "app/game_store.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/sqlite_pref_store.h"

TEST(GameStore, AKeyStoredWithTheOtherKindIsConvertedSoItsWritesAreSaved) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "snapmire-game-store-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    const fs::path path = fs::path(pattern) / "prefs.db";
    {
        auto store = engine::SqlitePrefStore::open(path);
        ASSERT_TRUE(store);
        store->setFloat("TotalCoins", 250.f);  // an older build's float
    }
    engine::resetProcessState();
    {
        app::AppOptions options;
        options.headless = true;
        options.prefsPath = path.string();
        app::GameApp game(options);
        std::string error;
        engine::Log::clear();
        ASSERT_TRUE(game.init(error)) << error;
        EXPECT_TRUE(engine::Log::contains("\"TotalCoins\" was stored as float"));
        EXPECT_EQ(engine::Prefs::getInt("TotalCoins"), 250);
        // A won level's coins: refused before, because the key held a float.
        EXPECT_TRUE(engine::Prefs::store().setInt("TotalCoins", 250 + 400));
    }
    auto store = engine::SqlitePrefStore::open(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("TotalCoins"), 650);
    store.reset();
    engine::resetProcessState();
    fs::remove_all(pattern);
}

// Under a small file size limit (ulimit -f), a save that would pass it is a failed save the player
// is told about, not a signal that ends the game.
TEST(GameStore, AFileSizeLimitFailsASaveInsteadOfEndingTheGame) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "snapmire-game-store-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    const fs::path path = fs::path(pattern) / "prefs.db";
    auto saveUnderALimit = [&] {
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = 64 * 1024;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        std::unique_ptr<engine::PrefStore> store = app::openGamePrefStore(path.string());
        bool failed = false;
        for (int i = 0; i < 200 && !failed; ++i) {
            store->setInt("Key" + std::to_string(i), i);
            failed = !store->flush();
        }
        const bool told = store->notice().find("size limit") != std::string::npos;
        return failed && told && store->getInt("Key0") == 0 ? 0 : 1;
    };
    EXPECT_EXIT(_exit(saveUnderALimit()), ::testing::ExitedWithCode(0), "");
    fs::remove_all(pattern);
}
