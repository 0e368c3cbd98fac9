/*
 * Schedules success() by its name, so renaming it must change the string too.
 */
#include "game/frontend/loadingscene.h"

#include "engine/core/engine.h"

namespace game {

void loadingscene::start() {
    invoke("success", 6.f);
}
void loadingscene::success() {
    engine::Scenes::load(1);
}

}  // namespace game
