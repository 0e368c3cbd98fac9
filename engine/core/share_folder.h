// shareFolder: where the game's own data lives (its data/ folder, and in the browser its font too),
// found from the executable's place, never from a path built in: "<prefix>/share/snapmire" beside the
// installed "<prefix>/bin/snapmire", or the "share/snapmire" folder a build tree makes for its programs
// (looked for in the executable's folder and the folders above it). In the browser build it is
// "/share/snapmire" of the packed files.
#pragma once

#include <filesystem>

namespace engine {

// The folder, or an empty path when none is found.
std::filesystem::path shareFolder();

}  // namespace engine
