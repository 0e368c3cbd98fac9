/*
 * Starts a fresh log for this session, first moving the last one aside so that it is not lost.
 */
#include "app/session_log.h"

#include <system_error>

#include "engine/core/log.h"

namespace app {

bool startSessionLog(const std::filesystem::path& folder, const std::string& firstLine, std::string& error) {
    const std::filesystem::path log = folder / kSessionLogName;
    std::error_code ec;
    if (std::filesystem::exists(log, ec)) {
        // If the move fails, the function returns before opening anything, so the old log stays
        // untouched.
        std::filesystem::rename(log, folder / (std::string(kSessionLogName) + ".1"), ec);
        if (ec) {
            error = "cannot keep the last session's log " + log.string() + ": " + ec.message();
            return false;
        }
    }
    if (!engine::Log::openFile(log, &error)) return false;
    engine::Log::info(firstLine);
    return true;
}

}  // namespace app
