// The user's data folder for the game: $XDG_DATA_HOME/snapmire, else ~/.local/share/snapmire.
#pragma once

#include <filesystem>

namespace engine {

// The folder, created if it does not exist yet. A relative $XDG_DATA_HOME is ignored, as the XDG
// rules ask. When the folder cannot be created the path is still returned (and a warning logged):
// whoever writes below it reports its own failure.
std::filesystem::path dataFolder();

}  // namespace engine
