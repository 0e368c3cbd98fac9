// Where the game keeps its files: the XDG data and state folder rules, with the folders made on demand.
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
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied at once because the pointer from getenv may not survive the
        // setenv below. An empty optional records that the variable was unset, so the destructor
        // removes it instead of leaving it set to nothing.
        if (const char* old = getenv(name)) old_ = old;
        // No value removes the variable, while an empty string sets it to empty; the table below
        // tests the two as separate cases.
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
    // Only the pointer is kept, so the name must outlive this object; the callers here pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolder, FollowsTheXdgRulesAndCreatesTheFolders) {
    testing::TempDir dir;
    const std::string home = (dir / "home").string();
    const std::string xdg = (dir / "xdg").string();
    struct Case {
        const char* name;
        const char* variable;
        std::optional<std::string> value;
        std::string expected;
    };
    const Case cases[] = {
        {"absolute XDG_DATA_HOME", "XDG_DATA_HOME", xdg, xdg + "/snapmire"},
        {"unset", "XDG_DATA_HOME", std::nullopt, home + "/.local/share/snapmire"},
        {"empty", "XDG_DATA_HOME", std::string(), home + "/.local/share/snapmire"},
        {"relative (ignored)", "XDG_DATA_HOME", std::string("relative/data"),
         home + "/.local/share/snapmire"},
        {"absolute XDG_STATE_HOME", "XDG_STATE_HOME", xdg, xdg + "/snapmire"},
        {"state unset", "XDG_STATE_HOME", std::nullopt, home + "/.local/state/snapmire"},
        {"state relative (ignored)", "XDG_STATE_HOME", std::string("rel"), home + "/.local/state/snapmire"},
    };
    // Set before the loop and kept through every case, since the fallback paths are expected under
    // this home.
    ScopedEnv homeEnv("HOME", home);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restored at the end of each pass, so an XDG_DATA_HOME set for one case is gone before
        // the XDG_STATE_HOME cases run.
        ScopedEnv xdgEnv(c.variable, c.value);
        const bool data = std::string(c.variable) == "XDG_DATA_HOME";
        EXPECT_EQ((data ? dataFolder() : stateFolder()).string(), c.expected);
        // Checked after the call above, which is what has to create the folder.
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));
        if (data) {
            EXPECT_EQ(defaultPrefStorePath().string(), c.expected + "/prefs.db");
        }
    }
}

}  // namespace
}  // namespace engine
