/*
 * Passes the address to SDL; a nonzero result is logged with SDL's error text and becomes false.
 */
#include <SDL.h>

#include "engine/core/log.h"
#include "engine/kits/app_services/system_opener.h"

namespace engine {

bool openWithSystem(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::warning("SDL could not open ", url, ": ", SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
