#include <SDL.h>

#include "engine/kits/share/share_platform.h"

namespace engine {

bool platformSetClipboard(const std::string& text) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

bool platformRevealFolder(const std::string& url) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    // SDL starts the desktop's opener directly, without a shell.
    return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace engine
