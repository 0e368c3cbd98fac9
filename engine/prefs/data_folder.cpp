/*
 * Both public calls share one helper that picks a base folder from the environment, appends the
 * game's folder name and creates the result. Nothing is cached, so each call reads the environment
 * and touches the disk again.
 */
#include "engine/prefs/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

namespace {
// An empty HOME counts as unset. Without a usable account entry either, the working directory
// serves, so the caller gets a path in each case.
std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return std::filesystem::current_path();
}

// `variable`/snapmire, or ~/`fallback`/snapmire when the variable is unset, empty or relative; made
// when missing.
std::filesystem::path userFolder(const char* variable, const char* fallback, const char* what) {
    std::filesystem::path base;
    const char* xdg = std::getenv(variable);
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        base = xdg;
    else
        base = homeFolder() / fallback;
    std::filesystem::path folder = base / "snapmire";
    // With an error code a failure does not throw, and a folder that already exists is no error.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) Log::warning(what, " folder ", folder.string(), " could not be created: ", ec.message());
    return folder;
}
}  // namespace

std::filesystem::path dataFolder() {
    return userFolder("XDG_DATA_HOME", ".local/share", "data");
}

std::filesystem::path stateFolder() {
    return userFolder("XDG_STATE_HOME", ".local/state", "state");
}

}  // namespace engine
