// The prefs tool: inspect and edit the preference store from the command line.
//
//   snapmire prefs dump                     every key, its kind and value, sorted by key
//   snapmire prefs get KEY                  one key, in the same form
//   snapmire prefs set KEY int|float VALUE  write one key
//
// Lines are "KEY<tab>KIND<tab>VALUE". The tool never moves or repairs a damaged store (the game
// does that on its next start); it reports it and fails. Run it while the game is not running:
// the game keeps its own view of the values and saves over keys it writes later.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace app {

// `args` are the words after "prefs" (a leading "prefs" is skipped too). An empty `storePath`
// means the game's default store. Returns the process exit code: 0 done, 1 the key is not set or
// the store cannot be used, 2 a malformed command.
int runPrefsTool(const std::vector<std::string>& args, const std::filesystem::path& storePath,
                 std::ostream& out, std::ostream& err);

}  // namespace app
