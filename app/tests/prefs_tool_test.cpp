// The prefs tool: reading, writing and refusing bad input without touching the store.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/prefs_tool.h"
#include "engine/prefs/sqlite_pref_store.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh fixture from GoogleTest, hence its own temporary directory and a store
// path where no file exists yet. Tests may therefore assert that the store was never created, and
// several `run` calls within one test act on the same file.
class PrefsTool : public ::testing::Test {
  protected:
    PrefsTool() {
        // `mkdtemp` replaces the six X's in place, so the pattern has to be a writable string and
        // `dir` is taken from it only after the call succeeds.
        std::string pattern = (fs::temp_directory_path() / "snapmire-prefs-tool-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir = pattern;
        path = dir / "prefs.db";
    }
    ~PrefsTool() override {
        // The `error_code` overload reports failure without throwing, since an exception leaving a
        // destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Clears both streams first, so assertions see the output of the latest command only. The
    // statuses expected in these tests are 0 for success, 1 for a well-formed command that could
    // not be carried out and 2 for a refused one.
    int run(const std::vector<std::string>& args) {
        out.str("");
        err.str("");
        return runPrefsTool(args, path, out, err);
    }
    fs::path dir;
    fs::path path;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(PrefsTool, SetGetAndDumpRoundTrip) {
    EXPECT_EQ(run({"set", "TotalCoins", "int", "15000"}), 0) << err.str();
    EXPECT_EQ(out.str(), "TotalCoins\tint\t15000\n");
    EXPECT_EQ(run({"set", "MusicVolume", "float", "0.25"}), 0) << err.str();
    EXPECT_EQ(run({"set", "LevelNumber2", "int", "-7"}), 0);
    EXPECT_EQ(run({"set", "env", "int", "+3"}), 0);
    EXPECT_EQ(run({"set", "SpeakerVolume", "float", "1e-3"}), 0);
    EXPECT_EQ(run({"set", "myTestKey", "int", "1"}), 0);
    // An unknown key draws a warning but is still stored: the status above is 0, and the dump
    // below lists it.
    EXPECT_NE(err.str().find("the game does not use \"myTestKey\""), std::string::npos) << err.str();

    EXPECT_EQ(run({"get", "MusicVolume"}), 0);
    EXPECT_EQ(out.str(), "MusicVolume\tfloat\t0.25\n");
    EXPECT_EQ(run({"prefs", "dump"}), 0);
    // Rows come in byte order of the key, not in order of writing, so uppercase names precede
    // `env`. Values are printed from the parsed number: `+3` becomes 3 and `1e-3` becomes 0.001.
    EXPECT_EQ(out.str(),
              "LevelNumber2\tint\t-7\n"
              "MusicVolume\tfloat\t0.25\n"
              "SpeakerVolume\tfloat\t0.001\n"
              "TotalCoins\tint\t15000\n"
              "env\tint\t3\n"
              "myTestKey\tint\t1\n");

    // The game's own store sees the same values.
    auto store = engine::SqlitePrefStore::open(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("TotalCoins"), 15000);
    EXPECT_EQ(store->getFloat("SpeakerVolume"), 0.001f);
}

TEST_F(PrefsTool, BadValuesAreRefusedAndNothingIsWritten) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The integer limits are tested one step outside the range, at 2147483648 and -2147483649.
    // 1e40 would fit a double but exceeds the largest float, about 3.4e38. A tab or newline in a
    // key would break the tab-separated, one-line-per-key output.
    const std::vector<Case> cases = {
        {{"set", "k", "int", "abc"}, "is not a whole number"},
        {{"set", "k", "int", "1.5"}, "is not a whole number"},
        {{"set", "k", "int", ""}, "is not a whole number"},
        {{"set", "k", "int", "12 "}, "is not a whole number"},
        {{"set", "k", "int", "2147483648"}, "out of range for a 32-bit integer"},
        {{"set", "k", "int", "-2147483649"}, "out of range for a 32-bit integer"},
        {{"set", "k", "float", "1e40"}, "out of range for a 32-bit float"},
        {{"set", "k", "float", "nan"}, "is not a finite number"},
        {{"set", "k", "float", "inf"}, "is not a finite number"},
        {{"set", "k", "float", "0.5x"}, "is not a number"},
        {{"set", "k", "double", "1"}, "the kind must be int or float"},
        {{"set", "", "int", "1"}, "the key must not be empty"},
        {{"set", "Total\tCoins", "int", "1"}, "the key must not hold control characters"},
        {{"set", "Total\nCoins", "int", "1"}, "the key must not hold control characters"},
        {{"set", "SpeakerVolume", "int", "1"}, "the game uses \"SpeakerVolume\" as float"},
        {{"set", "TotalCoins", "float", "1"}, "the game uses \"TotalCoins\" as int"},
    };
    for (const Case& c : cases) {
        // Indexes up to `args[3]`, so every case needs all four arguments.
        SCOPED_TRACE(c.args[1] + " " + c.args[2] + " '" + c.args[3] + "'");
        EXPECT_EQ(run(c.args), 2);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
    EXPECT_FALSE(fs::exists(path)) << "a refused command must not create the store";
}

TEST_F(PrefsTool, AKeyKeepsTheKindItIsStoredWith) {
    ASSERT_EQ(run({"set", "custom", "int", "4"}), 0);
    // For a key without a kind set by the game, the stored kind decides, and the refused write
    // leaves the old value 4 readable.
    EXPECT_EQ(run({"set", "custom", "float", "2.5"}), 2);
    EXPECT_NE(err.str().find("\"custom\" is stored as int, not float"), std::string::npos) << err.str();
    EXPECT_EQ(run({"get", "custom"}), 0);
    EXPECT_EQ(out.str(), "custom\tint\t4\n");
}

TEST_F(PrefsTool, AGameKeyStoredWithTheOtherKindTakesTheGamesKind) {
    {
        // The inner scope destroys this store object before the tool opens the same file.
        auto store = engine::SqlitePrefStore::open(path);
        ASSERT_TRUE(store);
        store->setFloat("TotalCoins", 300.f);  // as another tool once wrote it
    }
    // Here the game's kind wins over the stored one: the float 300 gives way to the int 350, where
    // a custom key would be refused.
    EXPECT_EQ(run({"set", "TotalCoins", "int", "350"}), 0) << err.str();
    EXPECT_EQ(run({"get", "TotalCoins"}), 0);
    EXPECT_EQ(out.str(), "TotalCoins\tint\t350\n");
}

TEST_F(PrefsTool, AbsentKeysAndMissingStores) {
    // A store that does not exist is no empty store: the dump fails and says where it looked.
    EXPECT_EQ(run({"dump"}), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("there is no preference store at " + path.string()), std::string::npos);
    EXPECT_EQ(run({"get", "TotalCoins"}), 1);
    EXPECT_NE(err.str().find("\"TotalCoins\" is not set (the game reads it as 0)"), std::string::npos);
    EXPECT_FALSE(fs::exists(path)) << "reading must not create the store";
    // This write creates the store, so the lookup below fails on the spelling of the key and not
    // on a missing file.
    ASSERT_EQ(run({"set", "env", "int", "1"}), 0);
    EXPECT_EQ(run({"get", "Env"}), 1) << "keys are case-sensitive";
}

TEST_F(PrefsTool, ADamagedStoreIsReportedAndLeftAlone) {
    { std::ofstream(path, std::ios::binary) << std::string(4096, '\x5a'); }
    // All three commands meet the same damaged file in turn, so `set` must fail as the reads do
    // rather than replace it.
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"dump"}, {"get", "env"}, {"set", "env", "int", "2"}}) {
        SCOPED_TRACE(args[0]);
        EXPECT_EQ(run(args), 1);
        EXPECT_NE(err.str().find("could not be opened"), std::string::npos) << err.str();
    }
    EXPECT_EQ(fs::file_size(path), 4096u);
    // Counts every entry in the directory, so a backup copy or an SQLite journal left beside the
    // store would raise it above 1.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir))
        ++files;
    EXPECT_EQ(files, 1) << "nothing kept aside or created next to it";
}

TEST_F(PrefsTool, MalformedCommandsPrintUsage) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"list"}, {"get"}, {"get", "a", "b"}, {"set", "a", "int"}, {"dump", "extra"}}) {
        // Wrong argument counts and unknown commands, including an empty command line, give the
        // same status 2 as refused values.
        EXPECT_EQ(run(args), 2);
        EXPECT_NE(err.str().find("usage: snapmire prefs"), std::string::npos) << err.str();
    }
}

}  // namespace
}  // namespace app
