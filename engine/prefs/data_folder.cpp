/*
 * Picks the game's data path from the environment, falling back to the account's home entry and
 * finally the working directory, and creates the folder on the way.
 */
#include "engine/prefs/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

namespace {
std::filesystem::path homeFolder() {
    // An empty HOME counts as unset; otherwise the result would be a path relative to the working
    // directory.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return std::filesystem::current_path();
}
}  // namespace

std::filesystem::path dataFolder() {
    std::filesystem::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        base = xdg;
    else
        base = homeFolder() / ".local" / "share";
    std::filesystem::path folder = base / "snapmire";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) Log::warning("data folder ", folder.string(), " could not be created: ", ec.message());
    return folder;
}

}  // namespace engine
