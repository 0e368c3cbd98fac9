// The session log: the debug log of the player's last two sessions, kept in the state folder as
// snapmire.log (this session) and snapmire.log.1 (the one before), for a player to attach to a bug
// report.
#pragma once

#include <filesystem>
#include <string>

namespace app {

inline constexpr const char* kSessionLogName = "snapmire.log";

// Moves `folder`/snapmire.log to snapmire.log.1 (replacing the older one), starts a new
// snapmire.log and writes `firstLine` as its first line. False, with the reason in `error`, when
// the new log cannot be written; the game then plays without one.
bool startSessionLog(const std::filesystem::path& folder, const std::string& firstLine, std::string& error);

}  // namespace app
