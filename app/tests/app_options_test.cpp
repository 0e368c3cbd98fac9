// The command line: values that would run forever, wrap around or point nowhere are refused with a
// message naming the option.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_options.h"

namespace {

std::string errorOf(std::vector<std::string> args) {
    std::string error;
    auto parsed = app::parseOptions(args, error);
    return parsed ? std::string() : error;
}

}  // namespace

TEST(AppOptions, RefusesValuesThatCannotWork) {
    const std::string folder = std::filesystem::temp_directory_path().string();
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " '" + (c.args.size() > 1 ? c.args[1] : "") + "'");
        EXPECT_EQ(errorOf(c.args), c.error);
    }
}

TEST(AppOptions, AcceptsTheValuesItDocuments) {
    std::string error;
    auto o = app::parseOptions({"--dt", "0.0001", "--frames", "0", "--seed", "18446744073709551615",
                                "--seconds", ".5", "--scene", "Game4"},
                               error);
    ASSERT_TRUE(o) << error;
    EXPECT_FLOAT_EQ(o->dt, 0.0001f);
    EXPECT_EQ(*o->frames, 0u);
    EXPECT_EQ(o->seed, 18446744073709551615u);
    EXPECT_DOUBLE_EQ(*o->seconds, 0.5);
    EXPECT_EQ(o->scene, "Game4");
    EXPECT_TRUE(app::parseOptions({"--dt", "1"}, error)) << error;
}
