/*
 * Switches between three camera objects by activating one and deactivating another. The objects'
 * own active state is the only record of the current camera, so there is no index to keep in step.
 */
#include "game/pause_camera/camerasc.h"

#include "engine/core/object.h"
#include "engine/core/operation_registry.h"
#include "engine/prefs/prefs.h"
#include "game/state/environment_progress.h"
#include "game/state/pref_keys.h"

namespace game {

namespace {
bool active(const engine::ObjectRef& r) {
    engine::Object* o = r.get();
    return o && o->activeInHierarchy();
}
void setActive(const engine::ObjectRef& r, bool on) {
    if (engine::Object* o = r.get()) o->setActive(on);
}
}  // namespace

void camerasc::cam() {
    // The first active camera decides the step, and one under an inactive parent does not count.
    if (active(cam1)) {
        setActive(cam1, false);
        setActive(cam2, true);
    } else if (active(cam2)) {
        setActive(cam2, false);
        setActive(cam3, true);
    } else if (active(cam3)) {
        setActive(cam3, false);
        setActive(cam1, true);
    }
}

void camerasc::cameracall() {
    // Reads the Beach level whatever environment is being played.
    const int level = state::EnvironmentProgress::of(state::kEnvBeach)->currentLevel();
    if (level == 1 || level == 6 || level == 11 || level == 16) setActive(cam1, true);
}

void camerasc::registerOperations() {
    constexpr engine::OperationRow<camerasc> kCamerasc[] = {
        {"cam", &camerasc::cam},
        {"cameracall", &camerasc::cameracall},
    };
    engine::OperationRegistry::add("camerasc", kCamerasc);
}

}  // namespace game
