// UrlOpener: opens an address in the system's browser or store app, but only an address the build
// configured (the store and promotion links). Anything else is refused and logged, so no content or
// input can make the game open an arbitrary address.
//
// The opener starts as log-only (tests and headless runs never launch anything); the window app
// switches to the system opener, which hands the address to SDL's URL opener, never to a shell.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UrlOpener {
  public:
    // Receives an allowed address; returns whether the platform took it.
    using Backend = std::function<bool(const std::string& url)>;

    // The configured addresses. Replaces the earlier list.
    static void setAllowed(std::vector<std::string> urls);
    static void allow(std::string url);
    static bool isAllowed(std::string_view url);

    // Opens `url` when it is configured and well formed; returns whether it was handed over.
    static bool open(std::string_view url);

    static void setBackend(Backend backend);
    // SDL's URL opener.
    static void useSystemOpener();
    // Only logs the address (the default).
    static void useLogOnly();
    // Addresses handed over since the last reset, oldest first (for tests and the play scripts).
    static const std::vector<std::string>& opened();
    static void reset();
};

}  // namespace engine
