// The command line: the version, the prefs subcommand with options before or after it, and values
// that would run forever, wrap around or point nowhere, refused with a message naming the option.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_options.h"

namespace app {
namespace {

// Hands the message out after a success too, so a string reused over several calls never keeps the
// text of an earlier one.
std::optional<AppOptions> parse(std::vector<std::string> args, std::string* error = nullptr) {
    std::string e;
    auto o = parseOptions(args, e);
    if (error) *error = e;
    return o;
}

// Empty when the line is accepted. The cases below all expect some text, so a value let through by
// mistake fails its comparison.
std::string errorOf(std::vector<std::string> args) {
    std::string error;
    auto parsed = parseOptions(args, error);
    return parsed ? std::string() : error;
}

// Asks only that there is a version text, not which one, so raising the version needs no change
// here.
TEST(AppOptions, VersionIsTheProjectVersion) {
    auto o = parse({"--version"});
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->version);
    EXPECT_STRNE(versionText(), "");
    EXPECT_NE(std::string(usageText()).find("--version"), std::string::npos);
}

TEST(AppOptions, GlobalOptionsStandBeforeOrAfterThePrefsSubcommand) {
    // Each line holds the same tool words with the option in another place. "-5" begins with a
    // dash and must still reach the tool as a value instead of being read as an option.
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
        // The word "prefs" itself is not passed on, and the remaining words keep their order even
        // when the option stood between them.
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
    // Only the refusal is checked here, not its wording.
    EXPECT_FALSE(parse({"--fresh", "--prefs", "x"}, &error));
}

TEST(AppOptions, RefusesValuesThatCannotWork) {
    // A path that exists and is a folder. The expected message repeats it, so both are built from
    // this one string.
    const std::string folder = std::filesystem::temp_directory_path().string();
    struct Case {
        std::vector<std::string> args;
        // The whole message, compared exactly; the quotes in it make a stray blank in the value
        // visible.
        std::string error;
    };
    // The rows sit just outside what is allowed. 0.00005 is half the smallest step, and 1e-50 is a
    // valid double that would become 0 as a float. Twenty nines are about 1e20, beyond the 64-bit
    // limit of about 1.8e19.
    const Case cases[] = {
        // Game time cannot advance with frames this short: the run would never end.
        {{"--dt", "1e-50"}, "--dt takes seconds from 0.0001 to 1, not '1e-50'"},
        {{"--dt", "4e-320"}, "--dt takes seconds from 0.0001 to 1, not '4e-320'"},
        {{"--dt", "0.00005"}, "--dt takes seconds from 0.0001 to 1, not '0.00005'"},
        {{"--dt", "2"}, "--dt takes seconds from 0.0001 to 1, not '2'"},
        {{"--dt", " 0.1"}, "--dt takes seconds from 0.0001 to 1, not ' 0.1'"},
        {{"--seconds", "nan"}, "--seconds takes a positive number of seconds, not 'nan'"},
        // A sign or blank before a count used to wrap to 2^64 - 1.
        {{"--frames", " -1"}, "--frames takes a whole number, not ' -1'"},
        {{"--frames", "-1"}, "--frames takes a whole number, not '-1'"},
        {{"--frames", "+5"}, "--frames takes a whole number, not '+5'"},
        {{"--frames", "5 "}, "--frames takes a whole number, not '5 '"},
        {{"--seed", "\t7"}, "--seed takes a whole number, not '\t7'"},
        {{"--frames", "99999999999999999999"}, "--frames takes a whole number, not '99999999999999999999'"},
        {{"--scene", ""}, "--scene needs a value, not an empty one"},
        {{"--prefs", ""}, "--prefs needs a value, not an empty one"},
        {{"--script", folder}, "--script takes a script file, and " + folder + " is a folder"},
        {{"--frames"}, "--frames needs a value"},
        {{"--checkpoint-every", "0"},
         "--checkpoint-every takes a whole number of frames from 1 to 1000000, not '0'"},
        // A replay's session comes from its recording, never from the command line as well.
        {{"--replay", "a.rec", "--script", "s.txt"},
         "--replay takes the session from the recording; --script cannot be used with it"},
        {{"--replay", "a.rec", "--record", "b.rec"},
         "--replay takes the session from the recording; --record cannot be used with it"},
        {{"--replay", "a.rec", "--fresh"},
         "--replay takes the session from the recording; --fresh cannot be used with it"},
    };
    for (const Case& c : cases) {
        // A row may hold the option alone, as {"--frames"} does, so the second word is read only
        // when there is one.
        SCOPED_TRACE(c.args[0] + " '" + (c.args.size() > 1 ? c.args[1] : "") + "'");
        EXPECT_EQ(errorOf(c.args), c.error);
    }
}

TEST(AppOptions, AcceptsTheValuesItDocuments) {
    std::string error;
    // The limits themselves are accepted: 0.0001 is the shortest step, 18446744073709551615 is
    // 2^64 - 1, the largest seed, and 0 is a valid number of frames. A fraction may leave out its
    // leading zero.
    auto o = parseOptions({"--dt", "0.0001", "--frames", "0", "--seed", "18446744073709551615", "--seconds",
                           ".5", "--scene", "Game4"},
                          error);
    ASSERT_TRUE(o) << error;
    // 0.0001 has no exact binary form, so it is compared with a tolerance.
    EXPECT_FLOAT_EQ(o->dt, 0.0001f);
    EXPECT_EQ(*o->frames, 0u);
    EXPECT_EQ(o->seed, 18446744073709551615u);
    EXPECT_DOUBLE_EQ(*o->seconds, 0.5);
    EXPECT_EQ(o->scene, "Game4");
    // The upper end of the range belongs to it as well.
    EXPECT_TRUE(parseOptions({"--dt", "1"}, error)) << error;
}

}  // namespace
}  // namespace app
