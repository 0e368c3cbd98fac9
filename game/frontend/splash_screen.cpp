/*
 * Waits inside a sequence, which gives control back to the engine until the time is up, so frames
 * keep running during the splash.
 */
#include "game/frontend/splash_screen.h"

#include "engine/core/engine.h"
#include "game/state/scene_names.h"

namespace game {

void SplashScreen::start() {
    startLateLoad();
}

void SplashScreen::startLateLoad() {
    startSequence(LateLoad());
}

engine::Sequence SplashScreen::LateLoad() {
    co_await engine::waitSeconds(5.f);
    engine::Scenes::load(state::scenes::kMainMenu);
}

}  // namespace game
