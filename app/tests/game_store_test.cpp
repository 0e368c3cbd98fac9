// The store as the game opens it: the key table decides each key's kind before play begins.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "app/game_app.h"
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
