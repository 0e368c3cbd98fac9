// The user's folders for the game: the data folder, $XDG_DATA_HOME/snapmire, else
// ~/.local/share/snapmire (progress and settings, shared pictures), and the state folder,
// $XDG_STATE_HOME/snapmire, else ~/.local/state/snapmire (the session logs).
#pragma once

#include <filesystem>

namespace engine {

// The folder, created if it does not exist yet. A relative $XDG_DATA_HOME is ignored, as the XDG
// rules ask. When the folder cannot be created the path is still returned (and a warning logged):
// whoever writes below it reports its own failure.
std::filesystem::path dataFolder();
// The state folder, by the same rules.
std::filesystem::path stateFolder();

}  // namespace engine
