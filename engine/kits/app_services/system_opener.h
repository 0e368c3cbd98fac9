// openWithSystem: hands an address to the platform's opener (the desktop's default browser through
// SDL, never a shell; a new tab in the browser build). False when the platform refuses it.
#pragma once

#include <string>

namespace engine {

bool openWithSystem(const std::string& url);

}  // namespace engine
