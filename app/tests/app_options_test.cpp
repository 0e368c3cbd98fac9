// The command line: the version, and the prefs subcommand with options before or after it.
#include <gtest/gtest.h>

#include "app/app_options.h"

namespace app {
namespace {

std::optional<AppOptions> parse(std::vector<std::string> args, std::string* error = nullptr) {
    std::string e;
    auto o = parseOptions(args, e);
    if (error) *error = e;
    return o;
}

TEST(AppOptions, VersionIsTheProjectVersion) {
    auto o = parse({"--version"});
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->version);
    EXPECT_STRNE(versionText(), "");
    EXPECT_NE(std::string(usageText()).find("--version"), std::string::npos);
}

TEST(AppOptions, GlobalOptionsStandBeforeOrAfterThePrefsSubcommand) {
    const std::vector<std::vector<std::string>> lines = {
        {"prefs", "set", "TotalCoins", "int", "-5", "--prefs", "/tmp/p.db"},
        {"--prefs", "/tmp/p.db", "prefs", "set", "TotalCoins", "int", "-5"},
        {"prefs", "--prefs", "/tmp/p.db", "set", "TotalCoins", "int", "-5"},
        {"--log", "prefs", "set", "TotalCoins", "--prefs", "/tmp/p.db", "int", "-5"},
    };
    for (const auto& line : lines) {
        auto o = parse(line);
        ASSERT_TRUE(o) << line[0];
        EXPECT_EQ(o->prefsPath, "/tmp/p.db");
        EXPECT_EQ(o->toolArgs, (std::vector<std::string>{"set", "TotalCoins", "int", "-5"}));
    }
}

TEST(AppOptions, MistakesAreNamed) {
    std::string error;
    EXPECT_FALSE(parse({"prefs"}, &error));
    EXPECT_NE(error.find("prefs needs a command"), std::string::npos);
    EXPECT_FALSE(parse({"--prefs"}, &error));
    EXPECT_NE(error.find("--prefs needs a value"), std::string::npos);
    EXPECT_FALSE(parse({"dump"}, &error));  // a tool word without the subcommand
    EXPECT_NE(error.find("unknown option 'dump'"), std::string::npos);
    EXPECT_FALSE(parse({"--fresh", "--prefs", "x"}, &error));
}

}  // namespace
}  // namespace app
