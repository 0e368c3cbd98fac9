// Where the game keeps its files: the XDG data folder rule, with the folder made on demand.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "engine/prefs/data_folder.h"
#include "engine/prefs/sqlite_pref_store.h"
#include "temp_dir.h"

namespace engine {
namespace {

// Sets an environment variable for one scope and restores it afterwards.
class ScopedEnv {
  public:
    // The old value is copied into a string before the change, because the pointer from getenv may
    // stop being valid once setenv or unsetenv runs.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Kept as a bare pointer, so the name must outlive this object; the string literals used here
    // do.
    const char* name_;
    // Empty when the variable was not set at all, in which case the destructor unsets it instead
    // of leaving an empty value.
    std::optional<std::string> old_;
};

TEST(DataFolder, FollowsTheXdgRuleAndCreatesTheFolder) {
    testing::TempDir dir;
    const std::string home = (dir / "home").string();
    const std::string xdg = (dir / "xdg").string();
    struct Case {
        const char* name;
        std::optional<std::string> xdgDataHome;
        std::string expected;
    };
    const Case cases[] = {
        {"absolute XDG_DATA_HOME", xdg, xdg + "/snapmire"},
        {"unset", std::nullopt, home + "/.local/share/snapmire"},
        {"empty", std::string(), home + "/.local/share/snapmire"},
        {"relative (ignored)", std::string("relative/data"), home + "/.local/share/snapmire"},
    };
    ScopedEnv homeEnv("HOME", home);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilt for each case, so the earlier value is back before the next case starts.
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(dataFolder().string(), c.expected);
        // Only the first two cases prove creation; the last two expect the folder that "unset"
        // already made.
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));
        EXPECT_EQ(defaultPrefStorePath().string(), c.expected + "/prefs.db");
    }
}

}  // namespace
}  // namespace engine
