// DesktopShareHandler: what sharing does on a desktop, where there is no share sheet.
//
// It records the request in the log, puts its text on the clipboard, and for a shared image opens
// the folder that holds the saved file so the player can pick it up. Clipboard and folder opening
// need a running video subsystem (a window); headless runs only log. A stream must name an existing
// regular file, or the request is refused with an error.
#pragma once

#include <functional>
#include <string>

#include "engine/kits/share/share_service.h"

namespace engine {

class DesktopShareHandler : public ShareHandler {
  public:
    using TextSink = std::function<bool(const std::string&)>;

    // By default the platform's clipboard and opener (SDL on the desktop, only while its video
    // runs; the page's clipboard in the browser, which cannot open folders).
    DesktopShareHandler();

    bool start(const ShareRequest& request) override;

    // Replaceable so tests and tools never touch the real desktop.
    TextSink setClipboard;
    TextSink revealFolder;  // receives a file:// address of the folder

    // file:// address of a path, with everything but unreserved characters and '/' percent-encoded.
    static std::string fileUrl(const std::string& absolutePath);
};

}  // namespace engine
