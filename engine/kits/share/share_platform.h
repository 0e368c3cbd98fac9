// The platform's clipboard and folder opener used by the desktop share handler.
#pragma once

#include <string>

namespace engine {

// Puts text on the clipboard; false when there is no clipboard to reach.
bool platformSetClipboard(const std::string& text);
// Opens a folder (a file:// address) in the file manager; false when it cannot.
bool platformRevealFolder(const std::string& url);

}  // namespace engine
