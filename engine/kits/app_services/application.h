// Application: the app-level services of the platform: quitting and the persistent data folder.
#pragma once

#include <filesystem>

namespace engine {

class Application {
  public:
    // Ends the app after the current frame (a no-op when no engine runs).
    static void quit();
    // The app's persistent data folder, the same one the preference store lives in.
    static std::filesystem::path persistentDataPath();
};

}  // namespace engine
