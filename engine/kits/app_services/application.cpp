/*
 * Forwards both services to the engine core and the preferences code, keeping no state itself.
 */
#include "engine/kits/app_services/application.h"

#include "engine/core/engine.h"
#include "engine/prefs/data_folder.h"

namespace engine {

void Application::quit() {
    quitApplication();
}

std::filesystem::path Application::persistentDataPath() {
    return dataFolder();
}

}  // namespace engine
