#include "game/frontend/frontend_operations.h"

#include "engine/core/operation_registry.h"
#include "game/frontend/loading.h"
#include "game/frontend/loadingscene.h"
#include "game/frontend/splash_screen.h"

namespace game {

void registerFrontendOperations() {
    using engine::OperationRegistry;
    OperationRegistry::add<Loading>("Loading", {{"_Loading", &Loading::_Loading}});
    OperationRegistry::add<loadingscene>("loadingscene", {{"success", &loadingscene::success}});
    OperationRegistry::add<SplashScreen>("SplashScreen", {{"LateLoad", &SplashScreen::startLateLoad}});
}

}  // namespace game
