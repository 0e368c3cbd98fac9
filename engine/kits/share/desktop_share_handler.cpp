/*
 * Carries out a share request in two stages: checks that can refuse it, then side effects that
 * cannot. start() checks the action and the shared file before it logs the request, sets the
 * clipboard or opens a folder. Those last two go through replaceable callbacks, set to the
 * platform functions on construction.
 */
#include "engine/kits/share/desktop_share_handler.h"

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/kits/share/share_platform.h"

namespace engine {

DesktopShareHandler::DesktopShareHandler() {
    setClipboard = platformSetClipboard;
    revealFolder = platformRevealFolder;
}

std::string DesktopShareHandler::fileUrl(const std::string& absolutePath) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "file://";
    // Unsigned, so bytes above 127 stay valid indices into hex once shifted. A space is 0x20,
    // giving digits 2 and 0, so "%20".
    for (unsigned char c : absolutePath) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.' || c == '~' || c == '/';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool DesktopShareHandler::start(const ShareRequest& request) {
    if (request.action().empty()) {
        Log::error("share request refused: it has no action");
        return false;
    }
    std::filesystem::path stream;
    if (const std::string* s = request.extra(kExtraStream)) {
        std::error_code ec;
        stream = std::filesystem::path(*s);
        // With the error_code overload a file system error reads as "not a file" instead of
        // throwing. An empty extra is refused too, as an empty path is not absolute.
        if (!stream.is_absolute() || !std::filesystem::is_regular_file(stream, ec)) {
            Log::error("share request refused: the shared file ", *s, " does not exist or is not a file");
            return false;
        }
    }
    Log::info(request.describe());
    if (const std::string* text = request.extra(kExtraText)) {
        // An empty callback or a failed copy only leaves out the log line; the request still
        // succeeds.
        if (setClipboard && setClipboard(*text)) Log::info("share: the text is on the clipboard");
    }
    if (!stream.empty()) {
        std::string url = fileUrl(stream.parent_path().string());
        if (revealFolder && revealFolder(url))
            Log::info("share: opened the folder of ", stream.string());
        else
            Log::info("share: the picture is saved at ", stream.string());
    }
    return true;
}

}  // namespace engine
